/*
 * Works out the country progress to store after a level: the real value, or that value plus a
 * fixed hidden bonus. ResolveProgress collects the configuration, the world state and the last
 * result, and ShouldGrant applies the thresholds to the plain numbers it is given, without looking
 * up any service.
 */
#include "gameplay/bots/early/EarlyProgressAssistRules.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/early/EarlyProgressInterpolationConfig.h"
#include "gameplay/match/GameplayController.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/analytics/AnalyticsHelper.h"

namespace Corvel::EarlyProgressAssistRules {
namespace {

// The fill share is rounded, not cut: 0.104 becomes 10 and still counts as weak at a threshold of
// 10, while 0.106 becomes 11 and does not.
int ReadLastAttemptPercent(const LevelEndModel& model) {
    const auto match = ServiceController::TryGet<GameplayController>();
    return model.PlayPaintbucket && match ? match->LastCompletedPercent() : Math::RoundToInt(model.FillAmount * 100.f);
}

} // namespace

int ResolveProgress(const LevelEndModel& levelEndModel) {
    const EarlyProgressAssistConfig& config = FeatureManager::Configuration().EarlyProgressAssist.Config();
    const WorldDataModel& world = WorldDataModel::Instance();
    const int progress = world.CurrentCountryProgressInt();

    // The two kinds of early help exclude each other: while interpolation is enabled, no bonus is
    // added, even in a country that its lists do not cover.
    const bool isSuppressed = FeatureManager::Configuration().EarlyProgressInterpolation.Config().IsEnabled;
    // The game that has just ended is counted already.
    const bool hasAppeared = AnalyticsHelper::GetGameCount() - 1 >= config.FirstTimeAppearance;
    const bool grants =
        !isSuppressed && hasAppeared &&
        ShouldGrant(config, world.TotalCountriesConqueredCount(), ReadLastAttemptPercent(levelEndModel), progress);
    return grants ? progress + config.HiddenPercentAdd : progress;
}

bool ShouldGrant(const EarlyProgressAssistConfig& config, int countriesConquered, int lastAttemptPercent,
                 int currentProgress) {
    // The last comparison is strict: with a bonus of 15, progress must be more than 15 short of
    // full, so the sum stays at least one below it.
    return config.IsEnabled && countriesConquered < config.UntilXCountriesCompleted &&
           lastAttemptPercent <= config.AddPercentThreshold && config.HiddenPercentAdd > 0 &&
           config.HiddenPercentAdd < WorldDataModel::FullProgress - currentProgress;
}

} // namespace Corvel::EarlyProgressAssistRules
