/*
 * Decides whether crossing one's own trail counts, with automated play ranked above both the
 * stored switch and the debugger.
 */
#include "gameplay/match/config/AllowOwnTrailHitConfig.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "qa/autorun/AutoRunController.h"

namespace Corvel {

bool AllowOwnTrailHitConfig::GetIsEnabledValue() const {
    if (const Handle<AutoRunController>& autoRun = _autoRun.TryGet(); autoRun && autoRun->AutoRunActive()) {
        return true;
    }
    // Without a debugger, IsEnabled alone decides; a debugger can turn the answer off but not on.
    const Handle<PlayerDebugger>& debugger = _debugger.TryGet();
    return IsEnabled && !(debugger && debugger->IgnoreAllowOwnTrailHit());
}

} // namespace Corvel
