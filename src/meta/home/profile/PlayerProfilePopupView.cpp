/*
 * Adds the records and the rank to the shared popup each time it opens. The record labels are
 * filled at once from the statistics and the world model, while the rank is loaded by a task of
 * its own and fades in when it arrives.
 */
#include "meta/home/profile/PlayerProfilePopupView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "meta/home/statistics/StatisticsController.h"
#include "meta/home/statistics/StatisticsDataModel.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/world/WorldDataModel.h"

namespace Corvel {

namespace {

constexpr float RankFadeSeconds = 0.15f;

} // namespace

void PlayerProfilePopupView::OnOpen() {
    // The base fills the name and the account, so the override has to call it.
    AProfilePopup::OnOpen();
    const StatisticsDataModel& statistics = ServiceController::Get<StatisticsController>()->Model;
    _killsLabel->SetText(std::to_string(statistics.TotalKills()));
    _countriesLabel->SetText(std::to_string(WorldDataModel::Instance().TotalCountriesConqueredCount()));
    _wins100Label->SetText(std::to_string(statistics.InstantWins()));
    ShowRank().Forget();
}

Task<> PlayerProfilePopupView::ShowRank() {
    // Hidden before anything else, so the row stays away while loading, when the feature is off or
    // when no standing comes back.
    _rank->SetActive(false);
    const auto road = ServiceController::TryGet<XPRoadController>();
    if (!road || !FeatureManager::Configuration().XPRoad.Config().IsEnabled) {
        co_return;
    }
    const auto standing = co_await road->LoadStanding(LifetimeToken());
    // The popup may have been disposed while the standing was loading, and its labels must not be
    // touched then.
    if (standing && !IsDisposed()) {
        _rank->SetActive(true);
        _rankIcon->SetSprite(standing->RankIcon);
        _rankLabel->SetText(standing->StepName);
        Tween::Fade(*_rankIcon, 1.f, RankFadeSeconds).From(0.f).Ease(Ease::OutCubic).Unscaled();
    }
}

} // namespace Corvel
