#include "gameplay/arena/levelsize/LevelSizeProvider.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "gameplay/arena/levelsize/DebugLevelSizeController.h"
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelSizeController.h"

#include <utility>

namespace Corvel {

void LevelSizeProvider::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Level Size");
}

void LevelSizeProvider::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Enable Debug", _isDebugEnabled, [this](bool isOn) {
        _isDebugEnabled = isOn;
        UpdateInstance();
    });
}

Handle<AbstractLevelSizeController> LevelSizeProvider::ChoosePolicy() const {
    // A miss is the caller's to report: its lookup of the policy in force comes back empty.
    if (_isDebugEnabled) {
        return ServiceController::TryGet<DebugLevelSizeController>();
    }
    if (DifficultyTuningSystemController::ShouldUseDtsLevelSize()) {
        return ServiceController::TryGet<DifficultyTuningLevelSizeController>();
    }
    return ServiceController::TryGet<DefaultLevelSizeController>();
}

Handle<AbstractLevelSizeController> LevelSizeProvider::UpdateInstance() {
    const Handle<AbstractLevelSizeController> policy = ChoosePolicy();
    if (policy == _instance) {
        return policy;
    }
    if (!policy) {
        // The policies go before their provider as their layer is torn down, and the one in force disposes itself
        // then: what looks the size up meanwhile, as the arena rebuilt by that disposal, finds none in force.
        _instance = {};
        return policy;
    }
    // Changed first, since both calls below may rebuild the arena, which looks the policy up again.
    if (const auto previous = std::exchange(_instance, policy)) {
        previous->Dispose();
    }
    VandorDebugger::TryAdd(policy, "Level Size Policy");
    policy->Activate();
    return policy;
}

} // namespace Corvel
