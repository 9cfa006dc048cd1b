#include "meta/home/HomeController.h"

#include "core/camera/MainCameraController.h"
#include "core/signals/EventBus.h"
#include "meta/home/HomeScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void HomeController::OnServiceInitialize() {
    // TODO(meta/levelend): the level's end leads here instead
    EventBus::CoreMatchFinished.Subscribe(this, [this](int) { Open(HomeOpeningOrigin::LevelEnd); });
}

void HomeController::Open(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams) {
    OpenAsync(origin, std::move(transitionParams)).Forget();
}

Task<Handle<HomeScreenView>> HomeController::OpenAsync(HomeOpeningOrigin, UITransitionParamsPtr transitionParams) {
    ServiceController::Get<MainCameraController>()->Disable();
    return ServiceController::Get<UIController>()->OpenScreen<HomeScreenView>(
        LifetimeToken(), {.TransitionParams = std::move(transitionParams)});
}

} // namespace Corvel
