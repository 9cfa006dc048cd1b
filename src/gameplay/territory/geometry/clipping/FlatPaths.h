#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// Paths packed into one array of 32-bit integers: the array's length and the number of paths, then for each path
/// its number of vertices, a reserved zero, and its x and y pairs.
class FlatPaths {
public:
    static constexpr std::size_t HeaderLength = 2;
    /// Room for the outlines of an arena nearly all painted by one player (some 8,000 points), so that growing the
    /// buffer, which is worth a warning, means an outline larger than play makes.
    static constexpr std::size_t InitialCapacity = 16384;

    FlatPaths() {
        _elements.reserve(InitialCapacity);
        Clear();
    }

    static std::size_t LengthOfPath(std::size_t vertexCount) { return HeaderLength + 2 * vertexCount; }

    std::size_t Capacity() const { return _elements.capacity(); }
    void Reserve(std::size_t length) { _elements.reserve(length); }
    void Clear() { _elements.assign({static_cast<std::int32_t>(HeaderLength), 0}); }
    int PathCount() const { return _elements[1]; }

    /// Appends a path and answers its coordinates, for the caller to fill.
    std::span<std::int32_t> AddPath(std::size_t vertexCount) {
        const std::size_t start = _elements.size();
        _elements.resize(start + LengthOfPath(vertexCount));
        _elements[start] = static_cast<std::int32_t>(vertexCount);
        _elements[0] = static_cast<std::int32_t>(_elements.size());
        ++_elements[1];
        return std::span(_elements).subspan(start + HeaderLength);
    }

    /// Calls `visit` with the coordinates of each path.
    template <class Visit>
    void ForEachPath(Visit visit) const {
        for (std::size_t start = HeaderLength; start < _elements.size();) {
            const auto vertexCount = static_cast<std::size_t>(_elements[start]);
            visit(std::span(_elements).subspan(start + HeaderLength, 2 * vertexCount));
            start += LengthOfPath(vertexCount);
        }
    }

private:
    std::vector<std::int32_t> _elements;
};

} // namespace Corvel
