#include "flow/PlayInProgress.h"

#include "core/services/ServiceController.h"
#include "flow/GameFlowController.h"
#include "flow/fsm/GameFSM.h"
#include "flow/states/PartyModeState.h"
#include "flow/states/TeamBattleState.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/IGameModeController.h"
#include "meta/bonus/BonusGameController.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

namespace {

bool IsGameModeInGame(const GameFlowController& flow) {
    return flow.CurrentGameMode() && flow.CurrentGameMode()->IsInGame();
}

/// A party's or an event's match loads and plays in a state of its own: from its first frame, not only once its
/// controller counts it in game.
bool IsInMatchState(const GameFlowController& flow) {
    const Handle<FSMStateBase>& state = flow.GameFsm().CurrentState();
    return state &&
           (dynamic_cast<const PartyModeState*>(state.Get()) || dynamic_cast<const TeamBattleState*>(state.Get()));
}

/// The screens that the keys steer on are those where a match or a bonus round is played: one that stands still
/// has play under it, whatever the flags say between one stretch of play and the next.
bool IsPlayScreenShown() {
    const auto ui = ServiceController::TryGet<UIController>();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    return screen && screen->SteersWithKeys();
}

} // namespace

bool PlayInProgress::Now() {
    const auto flow = ServiceController::TryGet<GameFlowController>();
    const auto gameplay = ServiceController::TryGet<GameplayController>();
    const auto bonus = ServiceController::TryGet<BonusGameController>();
    return (flow && (IsGameModeInGame(*flow) || IsInMatchState(*flow))) || (gameplay && gameplay->IsPlayRequested()) ||
           (bonus && bonus->IsBonusGameOngoing()) || IsPlayScreenShown();
}

} // namespace Corvel
