/*
 * Looks up the three light views anew on each call, enables the one whose id matches and disables
 * the others. The id is stored first, so it changes even when its view is not found.
 */
#include "utils/lighting/LightController.h"

#include "core/services/ServiceController.h"
#include "utils/lighting/LightViews.h"

namespace Corvel {

void LightController::SetLight(LightIds lightId, bool instantly) {
    _currentLightId = lightId;
    const Handle<AbstractLightView> views[] = {ServiceController::TryGet<HomeLightView>(),
                                               ServiceController::TryGet<GameplayLightView>(),
                                               ServiceController::TryGet<WorldLightView>()};
    for (const Handle<AbstractLightView>& view : views) {
        if (view) {
            view->SetEnabled(view->LightId() == lightId, instantly);
        }
    }
}

} // namespace Corvel
