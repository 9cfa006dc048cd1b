#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "meta/home/config/GameAbandonmentConfig.h"

#include <optional>

namespace Corvel {

class BonusGameController;
class GameManager;
class GameplayController;
class HomeController;

/// Ends an offline match that the player left for too long, in the way that the configuration chooses.
class GameAbandonmentController final : public AsyncBehaviour, public IService {
public:
    /// What was done to the current match, for its analytics.
    static inline std::optional<AbandonmentOutcome> LastAbandonmentOutcome;

    void OnServiceInitialize() override;

    /// Leaving through a banner never abandons a match.
    void OnAdLeftApplicationEvent();

private:
    void OnDispose() override;
    void OnApplicationPause(bool paused) override;
    void HandleAppPaused();
    void HandleAppResumed();
    void ResetPauseState();
    bool ShouldApplyAbandonmentLogic() const;
    bool HasLivingPlayer() const;
    Task<> Abandon(CancellationToken token);
    std::optional<AbandonmentOutcome> TryApplyAbandonmentLogic();
    void ResumeGameIfStillPaused() const;

    CachedService<GameplayController> _gameplayController;
    CachedService<BonusGameController> _bonusGameController;
    CachedService<GameManager> _gameManager;
    CachedService<HomeController> _homeController;
    std::optional<DateTime> _pauseStartedAtUtc;
    bool _ignoreCurrentPause = false;
};

} // namespace Corvel
