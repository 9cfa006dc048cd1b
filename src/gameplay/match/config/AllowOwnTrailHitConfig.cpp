#include "gameplay/match/config/AllowOwnTrailHitConfig.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "qa/autorun/AutoRunController.h"

namespace Corvel {

bool AllowOwnTrailHitConfig::GetIsEnabledValue() const {
    const auto autoRun = ServiceController::TryGet<AutoRunController>();
    if (autoRun && autoRun->AutoRunActive()) {
        return true;
    }
    const auto debugger = ServiceController::TryGet<PlayerDebugger>();
    return IsEnabled && !(debugger && debugger->IgnoreAllowOwnTrailHit());
}

} // namespace Corvel
