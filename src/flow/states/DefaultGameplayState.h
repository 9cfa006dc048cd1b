#pragma once

#include "core/services/CachedService.h"
#include "flow/fsm/FSMState.h"

namespace Corvel {

class GameplayScenesHandler;

struct DefaultGameplayStateProperties final : IStateProperties {
    /// Only for the push that ends the boot.
    bool IsGameLoadingSequence = false;
    /// Runs when the state is ready, just before the loading overlay lifts.
    Action OnTransitionInCompleted;
};

/// The ordinary game: the home screen, the world map and matches against bots.
class DefaultGameplayState final : public FSMState<DefaultGameplayStateProperties> {
public:
    Task<> OnEnter() override;
    Task<> OnExit() override;

private:
    Task<> LoadModeAsync(CancellationToken token);
    static Task<> PrewarmHomeAsync(CancellationToken token);
    static void FinishStartUp(const CancellationToken& token);
    /// Says when the player can first act: the first screen is up and nothing holds the input back.
    static Task<> ReportReadyAsync(CancellationToken token);

    CachedService<GameplayScenesHandler> _gameplayScenesHandler;
};

} // namespace Corvel
