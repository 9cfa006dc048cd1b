/*
 * Takes its bot limit from the adaptive manager, at activation and again when the playground is
 * regenerated, since the limit depends on the arena's area.
 */
#include "gameplay/bots/adaptive/AdaptiveBotsController.h"

#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"

namespace Corvel {

void AdaptiveBotsController::Activate() {
    AbstractBotsController::Activate();
    // The manager's section stands for it.
    VandorDebugger::TryRemove(this);
    UpdateValues();
}

void AdaptiveBotsController::UpdateValues() {
    if (const auto manager = ServiceController::TryGet<AdaptiveBotsManager>()) {
        _maxBotCount = manager->GetBotsNumber();
    } else {
        // The earlier limit stays in force then, or 0 when none has been read.
        VandorLogger::LogError("AdaptiveBotsController: AdaptiveBotsManager is null!", LogCategory::Bots);
    }
}

void AdaptiveBotsController::OnPlaygroundRegenerated() {
    AbstractBotsController::OnPlaygroundRegenerated();
    UpdateValues();
}

} // namespace Corvel
