#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel {

class IGameModeController;
class NavScreenRoutes;

/// Knows the current game mode and switches between modes. It also holds what all modes share: the frame rate, the
/// gate in front of interstitials, and the bookkeeping at the start and the end of a game.
class GameManager final : public AsyncBehaviour, public IService {
public:
    GameManager();
    ~GameManager() override;

    Event<GameMode> GameModeChanged;

    void OnServiceInitialize() override;

    GameMode CurrentGameMode() const { return _currentGameMode; }
    /// False also while there is no manager.
    static bool IsInDefaultMode();
    /// Does nothing, not even call back, for the current mode.
    void SetGameModeWithTransition(GameMode gameMode, Action onTransitionInCompleted = {});
    /// After this, a switch to any mode takes effect.
    void ResetGameMode();

    /// Empty while that mode's scene is not loaded.
    Handle<IGameModeController> CurrentGameModeController() const;
    bool IsInGame() const;
    bool IsStarted() const;
    bool IsPaused() const;

    /// Games started since the launch.
    int SessionGameCount() const { return _sessionGameCount; }
    /// The next start of a game is the running game coming back (a party match rejoined after a drop): it is
    /// prepared as any start, but is not counted again.
    void ExpectResumedGameStart() { _nextStartResumes = true; }
    /// Offline and online games ever played.
    static int TotalGameCount();

    static void UpdateTargetFrameRate(bool isGameplayActive);

    // Interstitials: GameManager.ads.cpp
    static bool IsGamesCountGraceReached();
    static bool IsTimePlayedGraceReached();
    bool InterstitialWouldShow(bool ignoreConditions, const std::string& interstitialType) const;
    /// One that a rule skips completes with true, as if it had been shown.
    void ShowInterstitial(std::function<void(bool)> onComplete, bool ignoreConditions,
                          const std::string& interstitialType) const;
    /// False at once when none is loaded.
    Task<bool> ShowInterstitialAsync(bool ignoreConditions, const std::string& interstitialType) const;

private:
    void OnDispose() override;
    void OnGameLoaded();
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void RegisterFlightModeToInGameDisconnection();

    Ref<NavScreenRoutes> _navScreenRoutes;
    GameMode _currentGameMode = GameMode::Default;
    int _sessionGameCount = 0;
    bool _nextStartResumes = false;
    float _timeScaleBeforeDisconnection = 1.f;
};

} // namespace Corvel
