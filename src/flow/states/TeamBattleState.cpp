/*
 * Swaps the battle's scene in and out behind a loading cover: on entry the scene is loaded and
 * made active before its controller is fetched and told, and the cover lifts afterwards.
 */
#include "flow/states/TeamBattleState.h"

#include "flow/scenes/ModeSceneHandler.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

Task<> TeamBattleState::OnEnter() {
    const CancellationToken token = Token();
    co_await _loadingView->ShowAsync(LoadingViewType::MaskedTransition).WithCancellation(token);
    co_await _sceneHandler->LoadScene(token);
    _sceneHandler->TrySetSceneActive();
    _gameplayController = ServiceController::Get<TeamBattleController>();
    _gameplayController->OnGameModeLoaded();
    _loadingView->Hide({}, 0.f);
    if (Properties() && Properties()->OnTransitionInCompleted) {
        Properties()->OnTransitionInCompleted();
    }
}

Task<> TeamBattleState::OnExit() {
    // Unlike entry, exit passes no token, so cancelling the state's token does not cut these waits
    // short.
    co_await _loadingView->ShowAsync(LoadingViewType::MaskedTransition);
    co_await _sceneHandler->UnloadScene();
}

} // namespace Corvel
