#include "flow/PlayInProgress.h"

#include "core/services/ServiceController.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/IGameModeController.h"
#include "meta/bonus/BonusGameController.h"

namespace Corvel {

bool PlayInProgress::Now() {
    const auto flow = ServiceController::TryGet<GameFlowController>();
    const auto gameplay = ServiceController::TryGet<GameplayController>();
    const auto bonus = ServiceController::TryGet<BonusGameController>();
    return (flow && flow->CurrentGameMode() && flow->CurrentGameMode()->IsInGame()) ||
           (gameplay && gameplay->IsPlayRequested()) || (bonus && bonus->IsBonusGameOngoing());
}

} // namespace Corvel
