/*
 * Finds where a zone's outline runs close beside the arena's border without touching it, and makes
 * a polygon of each such strip. One call measures each point's distance to the border, collects
 * the runs between touching points, drops those that are too long or too wide, and traces the
 * rest. The steps hand their results on through member lists, so their order is fixed.
 */
#include "gameplay/arena/borders/GapAnalyzer.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// 0.05 squared, as it is compared with squared distances.
constexpr float TouchThresholdSquared = 0.0025f;
constexpr float GapFillMaxSearchDistance = 4.f;
/// A stretch with more of the outline's points than this is the zone's inland side.
constexpr float MaxGapShare = 0.33f;

// The area logged is that of the stretch closed by a straight line from its stop to its start, not
// that of the strip up to the border.
void WarnOfGap(const GapData& gap, PointSpan points, std::string_view fault) {
    std::vector<Vector2> stretch;
    for (int step = 0; step <= gap.Length; ++step) {
        stretch.push_back(points[(gap.StartIndex + step) % points.size()]);
    }
    const auto area = static_cast<float>(std::abs(PolygonSignedArea(stretch)));
    VandorLogger::LogWarning(fmt::format("GAP: Begin = {}, End = {}, Area = {}, MaxDistance = {}, Length = {} {}",
                                         gap.StartIndex, gap.StopIndex, area, gap.MaxDistance, gap.Length, fault),
                             LogCategory::Zone);
}

} // namespace

std::span<const PointSpan> GapAnalyzer::GetGaps(PointSpan zonePoints, float maxDistance,
                                                const PlaygroundView& playgroundView) {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps] Get gaps");
    CalculateDistancesToBorder(zonePoints, maxDistance, playgroundView);
    FindGaps();
    FilterGaps(maxDistance);
    CreateGaps(zonePoints, playgroundView);
    return _gaps;
}

void GapAnalyzer::CalculateDistancesToBorder(PointSpan points, float maxDistance, const PlaygroundView& view) {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps] Distance to playground");
    _squareDistances.clear();
    for (const Vector2 point : points) {
        const auto nearest = view.GetClosestPointNearPlaygroundBorder(point, maxDistance);
        // A point with no border in reach counts as infinitely far, which makes its whole run too
        // wide for FilterGaps.
        _squareDistances.push_back(nearest ? nearest->DistanceSq : Math::Infinity);
    }
}

bool GapAnalyzer::IsTouchingBorder(int index) const {
    return _squareDistances[index] < TouchThresholdSquared;
}

void GapAnalyzer::FindGaps() {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps] Find gaps");
    _gapDatas.clear();
    const int count = static_cast<int>(_squareDistances.size());
    int first = 0;
    while (first < count && !IsTouchingBorder(first)) {
        ++first;
    }
    if (first == count) {
        return;
    }

    // Once round from a point that touches, so that a gap across the end of the list is found in one piece.
    int lastTouch = first;
    float widestSquared = 0.f;
    // With six points, of which 0, 1 and 4 touch, this finds 1 to 4 with length 3 and, at step 6,
    // 4 to 0 with length 2. A lone touching point gives a run back to itself of length `count`, a
    // share of 1, which FilterGaps drops.
    for (int step = first + 1; step <= first + count; ++step) {
        const int index = step % count;
        if (!IsTouchingBorder(index)) {
            widestSquared = std::max(widestSquared, _squareDistances[index]);
            continue;
        }
        if (step - lastTouch > 1) {
            _gapDatas.push_back({lastTouch % count, index, step - lastTouch, std::sqrt(widestSquared)});
        }
        lastTouch = step;
        widestSquared = 0.f;
    }
}

void GapAnalyzer::FilterGaps(float maxDistance) {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps] Filter gaps");
    const auto pointCount = static_cast<float>(_squareDistances.size());
    std::erase_if(_gapDatas, [&](const GapData& gap) {
        // Of 100 points, a run of 30 steps passes and one of 40 does not, however close to the
        // border it lies.
        return static_cast<float>(gap.Length) / pointCount > MaxGapShare || gap.MaxDistance > maxDistance;
    });
}

void GapAnalyzer::CreateGaps(PointSpan points, const PlaygroundView& view) {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps] Create gaps");
    _gaps.clear();
    _polygons.resize(std::max(_polygons.size(), _gapDatas.size()));
    for (const GapData& gap : _gapDatas) {
        // The slot is numbered by the gaps accepted so far, so a rejected one leaves its slot to
        // the next, and no polygon already in `_gaps` is overwritten.
        std::vector<Vector2>& polygon = _polygons[_gaps.size()];
        if (!TraceGap(gap, points, view, polygon)) {
            WarnOfGap(gap, points, "has a point without a playground border projection, discarding");
        } else if (PolygonSignedArea(polygon) == 0.0) {
            WarnOfGap(gap, points, "produced a bad gap, discarding");
        } else {
            _gaps.emplace_back(polygon);
        }
    }
}

bool GapAnalyzer::TraceGap(const GapData& gap, PointSpan points, const PlaygroundView& view,
                           std::vector<Vector2>& polygon) {
    const auto pointAt = [&](int step) { return points[(gap.StartIndex + step) % points.size()]; };
    polygon.clear();
    for (int step = 0; step <= gap.Length; ++step) {
        polygon.push_back(pointAt(step));
    }
    // Back along the border, in reverse order so that the polygon closes. Both ends are left out,
    // as they already touch the border: a length of 3 gives four outline points and two border
    // points.
    for (int step = gap.Length - 1; step > 0; --step) {
        const auto onBorder = view.GetClosestPointNearPlaygroundBorder(pointAt(step), GapFillMaxSearchDistance);
        if (!onBorder) {
            return false;
        }
        polygon.push_back(onBorder->Point);
    }
    return true;
}

} // namespace Corvel
