#pragma once

#include "core/services/CachedService.h"
#include "flow/fsm/FSMState.h"

namespace Corvel {

class LoadingView;
class TeamBattleController;
class TeamBattleSceneHandler;

struct TeamBattleStateProperties final : IStateProperties {
    Action OnTransitionInCompleted;
};

/// The offline battle of red against blue: its scene is loaded behind the masked transition, and the event's
/// controller takes over.
class TeamBattleState final : public FSMState<TeamBattleStateProperties> {
public:
    Task<> OnEnter() override;
    Task<> OnExit() override;

private:
    Handle<TeamBattleController> _gameplayController;
    CachedService<TeamBattleSceneHandler> _sceneHandler;
    CachedService<LoadingView> _loadingView;
};

} // namespace Corvel
