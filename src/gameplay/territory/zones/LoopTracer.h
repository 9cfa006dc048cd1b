#pragma once

#include "engine/math/Polygon.h"

#include <span>
#include <vector>

namespace Corvel {

class PlaygroundView;
class ZoneBase;

/// Works out the polygon that a trail encloses with its zone's outline. It moves the ends of the trail's edges until
/// they meet that outline.
class LoopTracer {
public:
    /// Less than this is no capture.
    static constexpr float MinJoinArea = 0.1f;

    /// A trail that ends within `borderReach` of the arena's edge may have followed it. The arena may be null.
    LoopTracer(const ZoneBase& zone, const PlaygroundView* arena, float borderReach, PointSpan midTrail)
        : _zone(zone), _arena(arena), _borderReach(borderReach), _mid(midTrail) {}

    /// For a trail that cannot cross itself: the loop of whichever edge and arc leave the largest zone.
    void GetZoneCreatedPoints(std::vector<Vector2>& left, std::vector<Vector2>& right,
                              std::vector<Vector2>& created) const;
    /// For one that can: the loops of both edges together, over the shortest arcs that gain ground. `added` is the
    /// part outside the zone. Both are empty when nothing is gained.
    void BuildZoneLoopShortArcCandidate(std::vector<Vector2>& left, std::vector<Vector2>& right,
                                        std::vector<Vector2>& created, std::vector<Vector2>& added) const;

    static bool IsZoneLoopClockwiseShorter(int start, int end, int pointCount);

private:
    enum class End { Start, Finish };

    /// An edge of the trail, and the zone points at which it leaves and returns.
    struct Anchors {
        PointSpan Edge;
        int Start;
        int Finish;

        int& At(End end) { return end == End::Start ? Start : Finish; }
    };

    /// The anchors of one edge, each end that misses the outline matched through the centre line.
    Anchors Anchor(std::vector<Vector2>& edge, bool mayCrossItself) const;
    /// The same, with -1 for an end that misses it.
    Anchors FindAnchors(std::vector<Vector2>& edge, bool mayCrossItself) const;
    int FindAnchor(std::vector<Vector2>& edge, End end, bool mayCrossItself) const;
    int FindBorderAlignedFallbackIndex(Vector2 target) const;
    int FindCrossingInHalf(PointSpan edge, End end) const;
    int ProjectOntoOutline(std::vector<Vector2>& edge, End end) const;
    int FindAnchorOfMidTrail(End end) const;
    void AnchorMissedEndsAtMidTrail(std::span<Anchors> edges) const;
    void TraceLargestArea(std::span<const Anchors> edges, std::vector<Vector2>& created) const;

    /// The index of the point that lies `steps` inward from an end.
    static std::size_t IndexFrom(End end, PointSpan line, std::size_t steps);
    void GetCreatedArea(const Anchors& anchors, bool clockwise, std::vector<Vector2>& area) const;

    const ZoneBase& _zone;
    const PlaygroundView* _arena;
    float _borderReach;
    PointSpan _mid;
};

} // namespace Corvel
