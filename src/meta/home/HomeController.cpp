#include "meta/home/HomeController.h"

#include "core/camera/MainCameraController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/world/WorldFlowController.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void HomeController::Open(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams) {
    OpenAsync(origin, std::move(transitionParams)).Forget();
}

Task<Handle<HomeScreenView>> HomeController::OpenAsync(HomeOpeningOrigin, UITransitionParamsPtr transitionParams) {
    ServiceController::Get<MainCameraController>()->Disable();
    const auto home = co_await ServiceController::Get<UIController>()->OpenScreen<HomeScreenView>(
        LifetimeToken(), {.TransitionParams = std::move(transitionParams)});
    // TODO(meta/home): this is the WorldChecker of the home popups
    ServiceController::Get<WorldFlowController>()->OnMainMenuOpened();
    co_return home;
}

} // namespace Corvel
