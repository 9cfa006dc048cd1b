#pragma once

#include "engine/math/Extent.h"
#include "engine/math/Polygon.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Corvel {

/// What of a closed outline lies over a region: the edges that may meet it, in any order, and the outline's winding
/// number round a point of it. Two outlines with the same footprint wind alike round every point of the region, as the
/// winding changes only where an edge is crossed, so a boolean operation with a shape inside the region gives the same
/// ground with either.
struct OutlineFootprint {
    std::uint64_t EdgeSum = 0;
    std::uint64_t EdgeMix = 0;
    std::uint32_t EdgeCount = 0;
    int Winding = 0;

    bool operator==(const OutlineFootprint&) const = default;
};

/// The segments of some outlines, searchable by place. Neighbours along an outline are neighbours in space, so two
/// levels of boxes over runs of segments serve as well as a tree, and are rebuilt in one pass without sorting.
class OutlineIndex {
public:
    struct Link {
        Vector2 Start;
        Vector2 End;
        /// Its place in `Links`.
        std::size_t Index;
    };

    void Clear();
    /// A single closed point gives one link of no length.
    void Add(PointSpan points, bool closed);
    /// Moves the point of an index that holds one, as `Clear` and `Add` would.
    void MovePoint(Vector2 point);

    std::span<const Link> Links() const { return _links; }
    const Extent& GetExtent() const { return _extent; }

    /// Offers `test` each link whose box meets `area`, in order, until it accepts one.
    template <class Test>
    bool AnyNear(const Extent& area, Test test) const {
        if (_runs.empty()) {
            return area.Overlaps(_extent) && AnyInRun(0, area, test);
        }
        for (std::size_t group = 0; group < _groups.size(); ++group) {
            if (!area.Overlaps(_groups[group])) {
                continue;
            }
            for (std::size_t run = group * Fanout; run < std::min((group + 1) * Fanout, _runs.size()); ++run) {
                if (area.Overlaps(_runs[run]) && AnyInRun(run, area, test)) {
                    return true;
                }
            }
        }
        return false;
    }

    template <class Visit>
    void ForEachNear(const Extent& area, Visit visit) const {
        AnyNear(area, [&visit](const Link& link) {
            visit(link);
            return false;
        });
    }

    /// The even-odd rule over all the outlines, which must be closed.
    bool Encloses(Vector2 point) const;

    /// The footprint of a closed polygon over the ground inside these closed outlines, which must be one piece: the
    /// polygon's edges whose boxes, grown by `margin`, meet a link's box, those that start inside, and its winding
    /// round the first link's start.
    OutlineFootprint FootprintOf(PointSpan polygon, float margin) const;

    /// Whether a polygon lies inside these closed outlines and away from them: no box of its edges, grown by `margin`,
    /// meets a link's box. A polygon with a point that is not finite holds nowhere.
    bool HoldsFarInside(PointSpan polygon, float margin) const;

    /// The answer of `Encloses(point)`, or else of whether `touches` accepts the ends of a link whose box holds the
    /// point. Where the point's band is kept, one sweep of it answers both.
    template <class Touches>
    bool EnclosesOrTouches(Vector2 point, Touches touches) const {
        if (_bandStarts.empty() || !_extent.Contains(point)) {
            return Encloses(point) ||
                   AnyNear({point, point}, [&touches](const Link& link) { return touches(link.Start, link.End); });
        }
        return SweepBand(point, touches);
    }

private:
    static constexpr std::size_t Fanout = 8;
    /// An index asked this often since its last change lists its links by horizontal band, so that a point's ray meets
    /// only the links that reach its height. An outline that changes between most of its questions, as a growing trail
    /// does, seldom pays for them.
    static constexpr int QueriesBeforeBands = 2;
    static constexpr std::size_t FewestLinksForBands = 32;
    static constexpr std::size_t LinksPerBand = 4;

    template <class Test>
    bool AnyInRun(std::size_t run, const Extent& area, Test& test) const {
        for (std::size_t i = run * Fanout; i < std::min((run + 1) * Fanout, _links.size()); ++i) {
            if (area.Overlaps(Extent::Between(_links[i].Start, _links[i].End)) && test(_links[i])) {
                return true;
            }
        }
        return false;
    }

    /// The even-odd rule from the links of the point's band, which must be kept and hold the point's height, or else
    /// whether `touches` accepts the ends of one of them whose box holds the point: the band holds every link that
    /// reaches the point's height, so every link that the point's ray meets and every link that it may lie on.
    template <class Touches>
    bool SweepBand(Vector2 point, Touches& touches) const {
        const Extent ray{point, {_extent.Max.x, point.y}};
        bool inside = false;
        bool touched = false;
        const std::size_t band = BandOf(point.y);
        for (std::uint32_t i = _bandStarts[band]; i < _bandStarts[band + 1]; ++i) {
            const BandLink& link = _bandLinks[i];
            const Extent box = Extent::Between(link.Start, link.End);
            if (ray.Overlaps(box)) {
                inside ^= RayCrossesEdge(point, link.End, link.Start);
                // Of the boxes that meet the ray, those that begin at or left of the point hold it.
                touched = touched || (box.Min.x <= point.x && touches(link.Start, link.End));
            }
        }
        return inside || touched;
    }

    /// Bounds the links from `first` on in their runs, their groups and the extent.
    void Bound(std::size_t first);
    void BuildBands() const;
    /// Never falls as `y` rises, so that a link is listed in the band of every height between its ends.
    std::size_t BandOf(float y) const;

    // What a circle's single point reads and writes comes first, together.
    std::vector<Link> _links;
    Extent _extent;
    // Kept from the second run on: the one run of a small index, such as a circle's single point, has the index's
    // extent as its box, and reads no more memory than the links.
    std::vector<Extent> _runs;
    std::vector<Extent> _groups;

    struct BandLink {
        Vector2 Start;
        Vector2 End;
    };

    // Built on demand by `Encloses`: the links of band `b` are `_bandLinks[_bandStarts[b]]` up to the next start, each
    // copied there so that a band's are read in one sweep.
    mutable std::vector<std::uint32_t> _bandStarts;
    mutable std::vector<BandLink> _bandLinks;
    mutable float _bandHeight = 0.f;
    mutable int _queriesSinceChange = 0;
};

} // namespace Corvel
