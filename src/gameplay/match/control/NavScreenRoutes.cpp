/*
 * Maps the screens of the navigation bar to functions that start opening them and return a task.
 * The constructor fills the map, Listen ties it to the bar's Navigate event, and disposal cuts
 * that tie. A tab change looks up its route, starts the opening and hands the task to a coroutine
 * that nobody waits for. If no screen comes of it, that coroutine sets the bar back to the screen
 * that is still current.
 */
#include "gameplay/match/control/NavScreenRoutes.h"

#include "characters/shop/CharactersShopScreenView.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Log.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/world/WorldController.h"
#include "meta/world/map/WorldScreenView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"

namespace Corvel {

namespace {

Task<Handle<UIView>> OpenHome(UITransitionParamsPtr transitionParams) {
    co_return co_await ServiceController::Get<HomeController>()->OpenAsync(HomeOpeningOrigin::Navbar, transitionParams);
}

Task<Handle<UIView>> OpenWorld(UITransitionParamsPtr transitionParams) {
    co_return co_await ServiceController::Get<WorldController>()->OpenAsync({.UITransitionParams = transitionParams});
}

Task<Handle<UIView>> OpenWeeklyMissions(UITransitionParamsPtr transitionParams) {
    co_return co_await ServiceController::Get<WeeklyMissionsController>()->OpenAsync(transitionParams);
}

} // namespace

NavScreenRoutes::NavScreenRoutes() {
    _routes[UIViewId::Of<HomeScreenView>()] = &OpenHome;
    AddPlainRoute(UIViewId::Of<CharacterSelectionScreenView>());
    AddPlainRoute(UIViewId::Of<ChaptersSeasonScreenView>());
    AddPlainRoute(UIViewId::Of<MissionsV2ScreenView>());
    _routes[UIViewId::Of<CharactersShopScreenView>()] = [this](UITransitionParamsPtr transitionParams) {
        // From the tab the shop opens at its top.
        const UIOpenRequest request{{.TransitionParams = std::move(transitionParams)},
                                    UIViewId::Of<CharactersShopScreenView>(),
                                    MakeRef<UIViewDataBox<CharactersShopScreenData>>(CharactersShopScreenData{})};
        return ServiceController::Get<UIController>()->OpenScreen(request, LifetimeToken());
    };
    _routes[UIViewId::Of<MissionsScreenView>()] = &OpenWeeklyMissions;
    _routes[UIViewId::Of<WorldScreenView>()] = &OpenWorld;
}

void NavScreenRoutes::Listen() {
    ServiceController::Get<NavBarController>()->Navigate.Subscribe(this, &NavScreenRoutes::OnNavigateScreen);
}

void NavScreenRoutes::OnDispose() {
    // TryGet lets disposal pass when the bar's service is already gone, whereas Listen needs it to
    // be there.
    if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
        navBar->Navigate.UnsubscribeAll(this);
    }
}

// The route captures the screen type by value, because it outlives the reference passed in. It
// also captures this, so a route must not be kept beyond the life of this object.
void NavScreenRoutes::AddPlainRoute(const UIViewId& screenType) {
    _routes[screenType] = [this, screenType](UITransitionParamsPtr transitionParams) {
        const UIOpenRequest request{{.TransitionParams = std::move(transitionParams)}, screenType};
        return ServiceController::Get<UIController>()->OpenScreen(request, LifetimeToken());
    };
}

void NavScreenRoutes::OnNavigateScreen(const UIViewId&, const UIViewId& to,
                                       const UITransitionParamsPtr& transitionParams) {
    const auto route = _routes.find(to);
    // A new tab needs a route in the constructor, or else picking it ends here with a log entry
    // and no screen.
    if (route == _routes.end()) {
        Log::Error(FormatText("No nav screen route registered for type '{0}'.", to.Name()));
        return;
    }
    OpenNavScreenRouteAsync(route->second(transitionParams)).Forget();
}

// Taking the task by value keeps it in the coroutine's own frame during the wait. No member is
// used after the wait either, as the function is static.
Task<> NavScreenRoutes::OpenNavScreenRouteAsync(Task<Handle<UIView>> opening) {
    if (co_await opening) {
        co_return;
    }
    // The bar must not show a tab whose screen never opened.
    if (const auto current = ServiceController::Get<UIController>()->CurrentScreen()) {
        ServiceController::Get<NavBarController>()->SetTabActive(UIViewId(current->TypeName()));
    }
}

} // namespace Corvel
