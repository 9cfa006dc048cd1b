/*
 * Picks the bots controller that applies now and, when the choice has changed, hands over from the
 * old one to the new. The check runs on every Get, so a plain lookup can deactivate one controller
 * and activate another.
 */
#include "gameplay/bots/controllers/BotsProvider.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/adaptive/AdaptiveBotsController.h"
#include "gameplay/bots/controllers/DebugBotsController.h"
#include "gameplay/bots/controllers/DefaultBotsController.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/match/GameplayController.h"

namespace Corvel {

std::type_index BotsProvider::BindingType() const {
    return typeid(AbstractBotsController);
}

Handle<IService> BotsProvider::Get() {
    return UpdateInstance();
}

void BotsProvider::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Bots Provider");
}

void BotsProvider::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Enable Debug", _isDebugEnabled, [this](bool isOn) { SetDebugEnabled(isOn); });
}

void BotsProvider::SetDebugEnabled(bool isEnabled) {
    _isDebugEnabled = isEnabled;
    UpdateInstance();
}

// The first match wins: the debug toggle overrides difficulty tuning, which overrides adaptive
// difficulty, and the default controller takes what is left.
Handle<AbstractBotsController> BotsProvider::Choose() const {
    if (_isDebugEnabled) {
        return ServiceController::Get<DebugBotsController>();
    }
    if (DifficultyTuningSystemController::ShouldUseDtsBots()) {
        return ServiceController::Get<DifficultyTuningBotsController>();
    }
    if (FeatureManager::Configuration().AdaptiveDifficultyConfig.IsEnabled()) {
        return ServiceController::Get<AdaptiveBotsController>();
    }
    return ServiceController::Get<DefaultBotsController>();
}

Handle<AbstractBotsController> BotsProvider::UpdateInstance() {
    const Handle<AbstractBotsController> chosen = Choose();
    // When nothing could be resolved, the caller gets the null handle, but the previous controller
    // stays recorded and active.
    if (!chosen || chosen == _instance) {
        return chosen;
    }
    // Changed first, since what follows may look the controller up again.
    const Handle<AbstractBotsController> previous = std::exchange(_instance, chosen);
    // Activate clears the hold of the new controller, so a hold in force is read from the old one
    // first and put on again afterwards. Otherwise a change made while a country is being chosen
    // would let bots in.
    const bool wasHeld = previous && previous->HoldSpawnUntilNextMatch();
    if (previous) {
        previous->Deactivate();
    }
    chosen->Activate();
    if (wasHeld) {
        chosen->ApplyChooseCountryHold();
    }
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->InvalidateBotsControllerBinding();
    }
    return chosen;
}

} // namespace Corvel
