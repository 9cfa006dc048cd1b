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
    if (_isDebugEnabled) {
        return ServiceController::Get<DebugLevelSizeController>();
    }
    if (DifficultyTuningSystemController::ShouldUseDtsLevelSize()) {
        return ServiceController::Get<DifficultyTuningLevelSizeController>();
    }
    return ServiceController::Get<DefaultLevelSizeController>();
}

Handle<AbstractLevelSizeController> LevelSizeProvider::UpdateInstance() {
    const Handle<AbstractLevelSizeController> policy = ChoosePolicy();
    if (policy == _instance) {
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
