#pragma once

#include "engine/math/clipping/ClipTrimmer.h"
#include "engine/math/clipping/Path64.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// Shortens a difference's subject where it runs beyond the clips' band of heights, for the library to sweep fewer
/// points, and tells where to put them back into its pieces.
///
/// Beyond the band the clips have no edge, so a difference keeps the subject there as it is. A stretch that rises or
/// falls all the way, with its neighbours on either side doing the same, is cut down to its first and last point:
/// the tops and turns of the outline stay, and so do the library's local minima and their order, every edge that
/// reaches the band, and the heights at which the sweep stops inside it. A stretch stays whole unless the box round
/// it, grown by a margin, holds no other edge of the subject and no other shortened stretch, so that the shortcut
/// passes as near to nothing else as the stretch did and the library meets every other edge in the same order; the
/// points either side of it stay beyond the band too, so that no clip cuts the edges at its ends. The library then
/// builds the same pieces, with each shortcut where the stretch was, unless the subject crosses or covers itself
/// beyond the band: the clipper checks that by `PointsBeyond`, and clips the whole subject again when it does.
class SubjectThinner {
public:
    /// A shortened stretch: the subject's points from `First` to `Last`, of which only those two are kept.
    struct Shortcut {
        std::uint32_t First = 0;
        std::uint32_t Last = 0;
    };

    /// False when nothing can be shortened, or when the subject is not as the library would keep it.
    bool Thin(PathView64 subject, std::span<const PathView64> clips);

    /// The subject as the library should get it, once `Thin` returned true.
    PathView64 Thinned() const { return _thinned; }
    std::span<const Shortcut> Shortcuts() const { return _shortcuts; }

    /// A summary of a set of points, the same for the same points in any order.
    struct PointSet {
        std::uint64_t Count = 0;
        std::uint64_t Sum = 0;
        std::uint64_t Xor = 0;

        void Add(Point64 point);
        friend bool operator==(const PointSet&, const PointSet&) = default;
    };

    /// The thinned subject's points beyond the clips' band. The pieces hold just these there when the subject crosses
    /// and covers nothing of itself beyond the band, where the library would find points of its own, placed by the
    /// heights at which it stops.
    const PointSet& PointsBeyond() const { return _beyond; }

    /// The clips' band of the last `Thin`.
    const ClipTrimmer::Band& ClipBand() const { return _band; }

private:
    struct Box {
        std::int64_t Left, Bottom, Right, Top;
    };
    struct Candidate {
        enum Status : std::uint8_t { Untested, Tested, Clear, Crowded, Split };
        Shortcut Stretch;
        Box Bounds;
        Status State;
    };
    struct Edge {
        Box Bounds;
        std::uint32_t From;
    };

    static bool Overlaps(const Box& a, const Box& b) {
        return a.Bottom <= b.Top && b.Bottom <= a.Top && a.Left <= b.Right && b.Left <= a.Right;
    }
    static Box BoxAround(PathView64 subject, std::uint32_t first, std::uint32_t last);
    static Edge EdgeFrom(PathView64 subject, std::uint32_t from);
    bool TryCandidate(PathView64 subject, std::uint32_t first, std::uint32_t last);
    void KeepClearCandidates(PathView64 subject, const ClipTrimmer::Band& band);
    void MarkCrowded();

    ClipTrimmer::Band _band;
    std::vector<Candidate> _candidates;
    /// Whether the edge from each point lies inside a stretch first found, and the others that reach beyond the band.
    std::vector<bool> _inStretch;
    /// Ordered by their lowest point.
    std::vector<Edge> _outsideEdges;
    std::int64_t _tallestOutside = 0;
    /// The box of the edge from each point.
    std::vector<Box> _edgeBoxes;
    std::vector<Shortcut> _shortcuts;
    std::vector<Box> _boxes;
    Path64 _thinned;
    PointSet _beyond;
};

} // namespace Corvel
