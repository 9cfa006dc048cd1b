/*
 * Chooses the controller anew at each lookup, so a changed configuration takes effect the next
 * time one is asked for. The old controller is disposed before the new one is activated.
 */
#include "appservices/haptics/HapticProvider.h"

#include "appservices/haptics/DummyHapticController.h"
#include "appservices/haptics/HapticConfig.h"
#include "appservices/haptics/NewHapticController.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

// Until the feature manager exists, the silent controller is the answer.
Handle<AbstractHapticController> ConfiguredController() {
    // The switch alone decides here, however few games have been played.
    if (FeatureManager::Exists() && FeatureManager::Configuration().Haptics.Config().IsEnabled) {
        return ServiceController::Get<NewHapticController>();
    }
    return ServiceController::Get<DummyHapticController>();
}

} // namespace

Handle<IService> HapticProvider::Get() {
    // An unchanged choice must skip Activate, which in the real controller begins by stopping
    // everything that plays.
    if (const auto chosen = ConfiguredController(); chosen != _instance) {
        if (_instance) {
            _instance->Dispose();
        }
        _instance = chosen;
        if (_instance) {
            _instance->Activate();
        }
    }
    return _instance;
}

} // namespace Corvel
