/*
 * Pays a season prize with its on-screen drops and reports the gain to analytics. The report comes
 * first because it works out the new balance from the amount held before payment. The overlay, if
 * there is one, starts its transition before the currency is added and hides its panel in a task
 * that runs on after the call returns.
 */
#include "meta/missions/MissionSeasonCurrency.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "sdk/analytics/TrackingHelper.h"

namespace Corvel {

namespace {

Task<> HidePanelAfterDropsAsync(Handle<ChaptersOverlayView> overlay) {
    co_await overlay->WaitForLastParticleAsync(overlay->LifetimeToken());
    // The overlay can be gone after the wait, so the handle is tested again.
    if (overlay) {
        overlay->SetLevelPanelEnabled(false, /*instant=*/false);
    }
}

} // namespace

void MissionSeasonCurrency::Track(const CurrencyAmount& prize) {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    // With 100 held and a prize of 20 this reports 120, so the prize must not have been added yet.
    const int balance = static_cast<int>(CurrenciesController::GetCurrency(prize.Currency)) + prize.Quantity;
    TrackingHelper::TrackChapterCurrencyGained("Missions", prize.Quantity, chapters ? chapters->SeasonGameCounts() : 0,
                                               balance, chapters ? chapters->Level() : 0);
}

void MissionSeasonCurrency::Pay(CurrencyAmount prize, Placement placement) {
    Track(prize);
    const auto overlay = ServiceController::TryGet<ChaptersOverlayView>();
    if (overlay) {
        // The season's panel slides in where the banner of a just completed mission stands.
        if (const auto banner = ServiceController::TryGet<WeeklyMissionsNotificationController>()) {
            banner->Dismiss();
        }
        overlay->PlayProgressTransition(prize.Quantity, /*animatePanel=*/true);
    }
    CurrenciesController::AddCurrency(prize, placement);
    if (overlay) {
        HidePanelAfterDropsAsync(overlay).Forget();
    }
}

} // namespace Corvel
