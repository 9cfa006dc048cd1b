/*
 * Widens a zone's outline to take in thin strips of ground beside the arena's border, and answers
 * the feature's switches and colours. The strips are found once, from the merged outline, and then
 * joined both to it and to the captured area. Each outline is changed in place, or stays as it was
 * when there is nothing to join or the union fails.
 */
#include "gameplay/arena/borders/GameplayBordersController.h"

#include "core/logging/VandorLogger.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/borders/GameplayBordersConfig.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "qa/performance/ProfilerMarkerHelper.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// Serves both as the search radius around each point and as the widest strip that may be filled:
// one point 0.9 from the border leaves its whole strip open.
constexpr float MaxSnapDistanceToPlaygroundBorder = 0.8f;
constexpr Color CliffColor = Color::Hex(0xD9C7A3);

void AddGaps(std::vector<Vector2>& polygon, std::span<const PointSpan> gaps, std::string_view name) {
    const auto scope = ProfilerMarkerHelper::Auto("[Gaps]: Union");
    const PointSpan subjects[] = {polygon};
    auto merged = GameplayBuffers::Vector2ListPool.Fetch();
    // The union goes to a separate list because `subjects` still views `polygon` while it runs. A
    // result of fewer than three points has no area, so the old outline stays.
    if (VandorClipper::UnionNonAlloc(subjects, gaps, merged, ReturnType::LargestArea) < 3) {
        VandorLogger::LogWarning(fmt::format("Clipper produced degenerate union between {} and gap, discarding", name),
                                 LogCategory::Zone);
        return;
    }
    polygon.assign(merged.begin(), merged.end());
}

} // namespace

bool GameplayBordersController::IsFeatureEnabled() {
    return FeatureManager::Configuration().GameplayBorders.IsEnabled();
}

bool GameplayBordersController::UseVisualBorder() {
    return FeatureManager::Configuration().GameplayBorders.Config().UseVisualBorder;
}

bool GameplayBordersController::UseWaterBackground() {
    return FeatureManager::Configuration().GameplayBorders.Config().UseWaterBackground;
}

Color GameplayBordersController::PlaygroundShadowColor() const {
    return CliffColor;
}

Color GameplayBordersController::BackgroundGradientTop() const {
    return Kit::Theme::SeaTop;
}

Color GameplayBordersController::BackgroundGradientMid() const {
    return Lerp(Kit::Theme::SeaTop, Kit::Theme::SeaBottom, 0.5f);
}

Color GameplayBordersController::BackgroundGradientBottom() const {
    return Kit::Theme::SeaBottom;
}

void GameplayBordersController::FillZonePlaygroundGaps(std::vector<Vector2>& mergedZonePoints,
                                                       std::vector<Vector2>* zoneCreatedPoints,
                                                       const PlaygroundView& playgroundView) {
    const auto gaps = _gapAnalyzer.GetGaps(mergedZonePoints, MaxSnapDistanceToPlaygroundBorder, playgroundView);
    if (gaps.empty()) {
        return;
    }
    // The gaps are the analyzer's own polygons, not views of this outline, so they still hold for
    // the second call after the first has rewritten it.
    AddGaps(mergedZonePoints, gaps, "mergedZonePoints");
    if (zoneCreatedPoints && !zoneCreatedPoints->empty()) {
        AddGaps(*zoneCreatedPoints, gaps, "zoneCreatedPoints");
    }
}

} // namespace Corvel
