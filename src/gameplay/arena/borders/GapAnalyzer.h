#pragma once

#include "engine/math/Polygon.h"

#include <vector>

namespace Corvel {

class PlaygroundView;

/// A stretch of an outline that leaves the arena's border and comes back to it.
struct GapData {
    /// The last point that touches the border, and the next one that does.
    int StartIndex = 0;
    int StopIndex = 0;
    /// The steps from the one to the other.
    int Length = 0;
    float MaxDistance = 0.f;
};

/// Finds the slivers of neutral ground between a zone and the border. It keeps its lists, and so soon stops allocating.
class GapAnalyzer {
public:
    /// One polygon for each sliver that is nowhere wider than `maxDistance`. They last until the next call.
    std::span<const PointSpan> GetGaps(PointSpan zonePoints, float maxDistance, const PlaygroundView& playgroundView);

private:
    void CalculateDistancesToBorder(PointSpan points, float maxDistance, const PlaygroundView& view);
    bool IsTouchingBorder(int index) const;
    void FindGaps();
    void FilterGaps(float maxDistance);
    void CreateGaps(PointSpan points, const PlaygroundView& view);
    static bool TraceGap(const GapData& gap, PointSpan points, const PlaygroundView& view,
                         std::vector<Vector2>& polygon);

    std::vector<float> _squareDistances;
    std::vector<GapData> _gapDatas;
    /// Never shrinks, so that its lists keep their storage.
    std::vector<std::vector<Vector2>> _polygons;
    std::vector<PointSpan> _gaps;
};

} // namespace Corvel
