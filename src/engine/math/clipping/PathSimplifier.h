#pragma once

#include "engine/math/clipping/Path64.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Corvel {

/// Thins a path by dropping, one at a time, the points that lie close to the line through their neighbours.
///
/// The caller supplies the arithmetic (`Distance` is a floating or a fixed-point number), as a function
/// `distanceSq(point, lineStart, lineEnd)` of three indices into the path.
template <class Distance>
class PathSimplifier {
public:
    /// False, with the path unchanged, when too few points would remain to form a polygon or a line.
    template <class DistanceSq>
    bool Simplify(Path64& path, Distance epsilonSq, bool closed, DistanceSq distanceSq) {
        constexpr std::size_t FewestPointsWorthThinning = 4;
        if (path.size() < FewestPointsWorthThinning) {
            return true;
        }
        Link(path.size(), closed, distanceSq);
        std::size_t current = 0;
        while (_remaining > 2) {
            const auto candidate = FindRemovable(current, epsilonSq);
            if (!candidate) {
                break;
            }
            current = Remove(FlatterOfPair(*candidate), distanceSq);
        }
        if (_remaining < (closed ? 3u : 2u)) {
            return false;
        }
        Compact(path);
        return true;
    }

    /// How many points the last thinning left, or would have left.
    std::size_t Remaining() const { return _remaining; }

private:
    struct Vertex {
        std::size_t Previous;
        std::size_t Next;
        Distance DistanceSq;
        bool Pinned;
        bool Removed;
    };

    template <class DistanceSq>
    void Link(std::size_t count, bool closed, DistanceSq& distanceSq) {
        _vertices.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t previous = i == 0 ? count - 1 : i - 1;
            const std::size_t next = i + 1 == count ? 0 : i + 1;
            const bool pinned = !closed && (i == 0 || next == 0);
            _vertices.push_back({previous, next, distanceSq(i, previous, next), pinned, false});
        }
        _remaining = count;
    }

    std::optional<std::size_t> FindRemovable(std::size_t start, Distance epsilonSq) const {
        std::size_t index = start;
        do {
            const Vertex& vertex = _vertices[index];
            if (!vertex.Pinned && vertex.DistanceSq <= epsilonSq) {
                return index;
            }
            index = vertex.Next;
        } while (index != start);
        return std::nullopt;
    }

    std::size_t FlatterOfPair(std::size_t index) const {
        const Vertex& vertex = _vertices[index];
        const Vertex& next = _vertices[vertex.Next];
        return !next.Pinned && next.DistanceSq < vertex.DistanceSq ? vertex.Next : index;
    }

    /// Unlinks a point and answers the one after it.
    template <class DistanceSq>
    std::size_t Remove(std::size_t index, DistanceSq& distanceSq) {
        Vertex& removed = _vertices[index];
        Vertex& previous = _vertices[removed.Previous];
        Vertex& next = _vertices[removed.Next];
        removed.Removed = true;
        previous.Next = removed.Next;
        next.Previous = removed.Previous;
        next.DistanceSq = distanceSq(removed.Next, next.Previous, next.Next);
        previous.DistanceSq = distanceSq(removed.Previous, previous.Previous, previous.Next);
        --_remaining;
        return removed.Next;
    }

    void Compact(Path64& path) const {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (!_vertices[i].Removed) {
                path[kept++] = path[i];
            }
        }
        path.resize(kept);
    }

    std::vector<Vertex> _vertices;
    std::size_t _remaining = 0;
};

} // namespace Corvel
