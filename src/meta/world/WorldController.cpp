/*
 * Moves the player through a cycle kept in the save: a country fills to 100, is conquered, and
 * stays current until a choice replaces it. Ownership is asked of the simulation, while the
 * current code, progress and totals go through the data model. Conquest and choice both change and
 * save the model before raising their event, so listeners see the new state. Opening the map is a
 * coroutine that waits for the scene, then shows the screen directly or behind a loading view.
 */
#include "meta/world/WorldController.h"

#include "core/services/ServiceController.h"
#include "flow/scenes/GameplayScenesHandler.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldSimulationController.h"
#include "meta/world/map/WorldScreenView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "utils/ScopeExit.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

Handle<WorldV3CountryModel> WorldController::CurrentPlayerFillingCountry() const {
    return _countries->GetPlayerFillingCountry();
}

Handle<WorldV3CountryModel> WorldController::CurrentPlayerPlayingCountry() const {
    return _countries->GetPlayerPlayingCountry();
}

Handle<WorldV3CountryModel> WorldController::LastPlayerFillingCountry() const {
    return _countries->Find(DataModel().LastFillingCountryCode());
}

// Reading 0 in completed mode keeps TryConquerCurrentCountry below its threshold once the world is
// complete.
int WorldController::CurrentPlayerFillingProgressInt() const {
    return IsInWorldCompletedMode() ? 0 : DataModel().CurrentCountryProgressInt();
}

bool WorldController::IsUnlocked() const {
    return _simulation->OwnedCountryCount() > 0;
}

bool WorldController::TryConquerCurrentCountry() {
    const auto country = CurrentPlayerFillingCountry();
    // The progress test comes first, so Take is not called for a country that is still filling.
    // Repeated calls are harmless: an owned country makes Take fail, and no total is counted
    // twice.
    if (CurrentPlayerFillingProgressInt() < WorldDataModel::FullProgress || !_simulation->Take(*country)) {
        return false;
    }
    WorldDataModel& data = DataModel();
    data.SetTotalCountriesConqueredCount(data.TotalCountriesConqueredCount() + 1);
    // The count already includes the country just taken: 3 owned of 12 gives 0.25.
    data.SetWorldDominationProgress(static_cast<float>(_simulation->OwnedCountryCount()) /
                                    static_cast<float>(_countries->AllActiveCountries().size()));
    if (_simulation->OwnsAllCountries()) {
        data.SetIsInWorldCompletedMode(true);
        data.SetWorldCompletedCount(data.WorldCompletedCount() + 1);
        TrackingHelper::OnWorldCompleted(data.WorldCompletedCount());
    }
    data.Save();
    _events->CountryConquered.Raise(country);
    return true;
}

// No flag is stored: a choice is due for as long as the current code names an owned country.
bool WorldController::MustChooseCountry() const {
    return !IsInWorldCompletedMode() && _simulation->Owns(*CurrentPlayerFillingCountry());
}

CountryList WorldController::PickableCountries() const {
    CountryList pickable = _countries->AllActiveCountries();
    std::erase_if(pickable, [this](const auto& country) { return _simulation->Owns(*country); });
    const Vector2 here = CurrentPlayerFillingCountry()->MapPoint();
    // Equal distances keep the order of the country list, because the sort is stable.
    std::ranges::stable_sort(pickable, {},
                             [here](const auto& country) { return glm::distance(country->MapPoint(), here); });
    return pickable;
}

bool WorldController::ChooseCountry(const WorldV3CountryModel& country) {
    if (!MustChooseCountry() || _simulation->Owns(country)) {
        return false;
    }
    WorldDataModel& data = DataModel();
    // This has to precede the next line, since the filling country is looked up by the code that
    // is about to be overwritten.
    data.SetLastFillingCountryCode(CurrentPlayerFillingCountry()->code);
    data.SetCurrentCountryCode(country.code);
    // Left at 100, the progress would let the next conquest attempt take the new country unplayed.
    data.SetCurrentCountryProgressInt(0);
    data.SetCurrentCountryGamesStarted(0);
    data.Save();
    _events->ArenaChanged.Raise();
    return true;
}

Task<Handle<WorldScreenView>> WorldController::OpenAsync(WorldOpenModel model) {
    ++_pendingOpens;
    // A count rather than a flag, so that one finished opening does not hide another still
    // running; it also drops when an await throws.
    const ScopeExit done([this] { --_pendingOpens; });
    const UIOpenOptions options{.TransitionOverride = model.UITransitionParams ? nullptr : UITransitions::Fade(),
                                .TransitionParams = model.UITransitionParams,
                                .HandleNavBar = WorldScreenView::IsBrowsing(model.OpenType)};
    if (const auto navBar = UIController::GetNavBarController(); navBar && !options.HandleNavBar) {
        navBar->Hide();
    }
    // The map's own scene holds its lights; once loaded, it stays until the match flow ends.
    if (const auto scenes = ServiceController::TryGet<GameplayScenesHandler>()) {
        co_await scenes->LoadWorldScene(LifetimeToken());
    }
    const auto ui = ServiceController::Get<UIController>();
    const auto loading = ServiceController::TryGet<LoadingView>();
    if (model.UITransitionParams || !loading) {
        co_return co_await ui->OpenScreen<WorldScreenView>(LifetimeToken(), {.Model = std::move(model)}, options);
    }
    // The whole map is slow to lay out: it is built behind the clouds, which part once it stands.
    co_await loading->ShowAsync(LoadingViewType::CloudTransition).WithCancellation(LifetimeToken());
    // Created only after the clouds are up, this guard lifts them on failure as well as on
    // success.
    const ScopeExit part([loading] {
        if (loading) {
            loading->Hide();
        }
    });
    UIOpenOptions underClouds = options;
    underClouds.UseTransition = false;
    co_return co_await ui->OpenScreen<WorldScreenView>(LifetimeToken(), {.Model = std::move(model)}, underClouds);
}

} // namespace Corvel
