#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/IGameModeController.h"
#include "gameplay/match/KillerInfoStruct.h"

#include <cstdint>
#include <optional>

namespace Corvel {

class AbstractBotsController;
class AutoRunController;
class BonusGameController;
class Camera;
class CameraZoom;
class Canvas;
class CharacterModel;
class CrownRanking;
class GameplayMetricsTracker;
class GameTimeMetricsTracker;
class Player;
class PlaygroundView;
class SkinModel;
class TutorialBotsManager;
class WorldV3PlayerModel;
class ZoneManager;
struct ReviveArgs;
enum class Currency;

/// Runs the offline match: it starts it, follows the local player through deaths and revives, and hands the result on.
/// Between matches the arena lives on behind the home screen. The source is split as the sections below are.
class GameplayController final : public AsyncBehaviour,
                                 public IService,
                                 public IDebuggable,
                                 public IGameModeController {
public:
    static constexpr float BotSpawnDelay = 1.f;

    /// Bots killed by another player since the application started.
    static inline int AccumulatedKills = 0;
    /// For the next finish only.
    static inline bool SkipPostGameInterstitial = false;

    static Ref<GameplayController> Build(Node& parent);

    GameplayController();
    ~GameplayController() override;

    /// The local player has spawned.
    Event<> OnGameStart;
    Event<> OnGameFinish;
    Event<> OnGameEndScreen;
    Event<> OnGamePause;
    Event<> OnGameResume;
    /// With the kill count, after each kill.
    Event<int> LocalPlayerKills;
    /// With the total to show: the match's coins and the stored balance.
    Event<Currency, int64_t> OnGameplayCurrencyChanged;

    bool DebugKillBotsEnteringPumpTowers = false;

    // Starting and running: GameplayController.cpp
    void OnServiceInitialize() override;
    /// Opens the home screen, or starts the first match.
    void OnGameModeLoaded();
    void Play(bool fromWorldV3 = false, Action onStartingGame = {});
    void PlayTutorial();
    void SpawnPlayer(std::function<void(const Handle<Player>&)> spawnCallback);
    void PauseGame(bool pauseJoystick);
    void ResumeGame();

    /// The path graph's node, which is switched on when a match starts.
    void SetPathGraph(Handle<Node> node) { _aStar = std::move(node); }

    /// Empty while the skin in use is no character.
    static Handle<CharacterModel> CurrentCharacter();
    Handle<Player> MainPlayer() const;
    Handle<IPlayer> LocalPlayer() const override;
    /// Empty outside a match.
    Handle<Player> GetLocalPlayer() const;
    void UpdateLocalPlayerBaseSpeed(float multiplier) const;

    bool IsInGame() const override { return _isInGame; }
    void SetIsInGame(bool isInGame);
    /// From a frame after the mode was loaded, and for good.
    bool IsStarted() const override { return _isStarted; }
    bool IsPaused() const override { return _isPaused; }
    /// From the win or the loss until the next match starts: the bonus round and the level end come after it.
    bool IsGameFinished() const { return _isGameFinished; }
    bool IsPlayRequested() const { return _isPlayRequested; }
    bool IsPlayFromWorldMap() const { return _isPlayFromWorldMap; }
    static bool SkipsHomeOnLaunch();
    bool AutoRunIsActive() const;

    /// Pauses count too.
    float MatchDurationInSeconds() const override { return _matchDurationInSeconds; }
    float LastGameStartTime() const { return _lastGameStartTime; }
    int GameCountThisSession() const { return _gameCountThisSession; }
    float TimeBetweenGames() const;
    float AccumulatedTimeSinceStarted() const;
    GameplayMetricsTracker& GameplayMetrics() const { return *_gameplayMetrics; }

    /// The player watched a video for a bigger start zone.
    bool TookStartRV() const { return _tookStartRV; }
    void SetStartRV(bool tookStartRV) { _tookStartRV = tookStartRV; }

    bool IsReadyToSpawnBots() const { return _isReadyToSpawnBots; }
    void SetReadyToSpawnBots(bool isReady) { _isReadyToSpawnBots = isReady; }
    bool ShouldPauseBots() const;
    void InvalidateBotsControllerBinding() { _botsController.Invalidate(); }

    // The local player's earnings: GameplayController.coins.cpp
    /// Earned in this match, and not yet credited.
    int64_t CoinsGameplay() const { return _coinsGameplay; }
    int64_t TotalCoinsGameplay() const;
    void AddGameplayCoins(int64_t amount);
    /// Takes the coins from the match's first, then from the balance; false, taking nothing, when both fall short.
    bool SpendInGameCurrency(Player& player, int amount);
    static int GetCoinsRewardFromKill(int kills);
    static int GetCoinsRewardFromScore(float score);

    // Death and revival: GameplayController.revive.cpp
    static bool IsReviveRequirementMet(float zonePercent);
    /// For the next offer only, as is the skipped delay.
    static void SetIgnoreReviveRequirement(bool ignore) { _ignoreReviveRequirement = ignore; }
    void SetSkipNextReviveDelay(bool skip) { _skipNextReviveDelay = skip; }
    bool IsWaitingForRevive() const { return _isWaitingForRevive; }
    void SetAsWaitingForRevive(bool isWaiting) { _isWaitingForRevive = isWaiting; }
    void OnReviveCallback(const ReviveArgs& args);
    void RevivePlayer(const ReviveArgs& args);
    void DismissRewardedVideo();

    int RvReviveCount() const { return _revives.ByVideo; }
    int GemReviveCount() const { return _revives.ByGems; }
    int TotalReviveCount() const { return _revives.ByVideo + _revives.ByGems; }
    int TotalGemsSpentForRevives() const { return _revives.GemsSpent; }

    // The end: GameplayController.finish.cpp
    void FinishGame(float fillPercentage, bool win, const Handle<Player>& victoryPlayer);
    /// Asks for at most one interstitial in a match, and always calls back.
    void TryShowFsAfterGame(std::function<void(bool)> callback);
    /// The player walked away: nothing is earned and no result is shown.
    void TerminateGameWithoutProgress();
    /// The player gave the match (or the round after it) up, from its pause: it ends as it stands, at a level end that
    /// pays what was painted and then waits for the player, rather than counting down into the next match.
    void GiveUp();
    /// From the give-up until the next match starts.
    bool IsGivenUp() const { return _isGivenUp; }
    void TerminateAutoRun();

    bool GameEndedFsSeen() const { return _gameEndedFsSeen; }
    /// Whole, and at least 1.
    int LastCompletedPercent() const { return _lastCompletedPercent; }
    void SetLastCompletedPercentTo(float percent);
    float LastRawCompletedPercent() const { return _lastRawCompletedPercent; }
    float LastRawCompletedPercentClamped() const;
    int LastKillCount() const { return _lastKillCount; }

    // What is seen: GameplayController.view.cpp
    static Handle<Camera> GetCamera();
    CameraZoom& Zoom() const { return *_zoom; }
    void AdaptCamera();
    /// The camera's size becomes that many times its usual one.
    void EnhanceVision(std::optional<float> visionEnhancement, float transitionDuration);
    /// Holds the camera until it is called with a multiplier of 1.
    void SetMechanicCameraZoom(float multiplier, float duration, Ease ease, float delay = 0.f);
    /// The capture tool keeps the percentage itself and asks for a new fit after changing it.
    void SetCameraMultiplier(float percent);
    bool IsUAHideGamePlayUI() const { return _isUAHideGamePlayUI; }
    void UAHideGamePlayUI(bool hide);
    Vector2 GetRandomDropPosition(float minDistance, float maxDistance) const;

    // Debugging: GameplayController.debug.cpp
    void DrawDebuggerMenu(FieldGroup& group) override;
    void AddFakeKill() const;
    void AddFakeKillToBot();
    Handle<Player> PickRandomLivingBot() const;

private:
    struct PaidRevives {
        int ByVideo = 0;
        int ByGems = 0;
        int GemsSpent = 0;
    };

    static constexpr float MusicFadeSeconds = 1.f;

    void OnUpdate() override;

    Task<> GameStart();
    bool AreBotsHeld() const;
    bool IsBonusGameOngoing() const;
    void RequestStart(bool fromWorldV3, Action onStartingGame);
    void InternalStartGame();
    void PrepareArena();
    void ResetMatchState();
    void ReplaceSkinDuplicates();
    Task<> ReplaceSkin(Handle<Player> player, Ref<SkinModel> skinModel, CancellationToken token);
    Task<> SpawnFirstLife();
    void AnnounceMatchStart(const Handle<Player>& player);
    void OnLocalPlayerSpawned(const Handle<Player>& player);
    void SubscribeLocalPlayerListeners(const Handle<Player>& player);
    void UnsubscribeLocalPlayerListeners(Player& player);
    void OnPlayerSpawned(const Handle<Player>& player);
    void OnPlayerDespawned(const Handle<Player>& player);
    Handle<AutoRunController> AutoRunOnGameStart() const;

    void OnLocalPlayerKills(const Handle<Player>& player);
    void OnLocalPlayerPaintUpdated(Player& player, float roundedDiff, bool wasFirstZoneUpdate);
    void AwardCoins(Player& player, int amount);

    void OnLocalPlayerDied(const Handle<Player>& player, const Handle<Player>& killer);
    void OnLocalPlayerReviveRequested(Player& player, const Handle<WorldV3PlayerModel>& killer);
    void OnLocalPlayerRespawnRequested();
    bool UsesQuickRespawn() const;
    bool CanOfferRevive(float zonePercent) const;
    void OfferQuickRespawn();
    void OfferRevive(const Player& player, const Handle<WorldV3PlayerModel>& killer);
    void RefuseRevive(const Player& player, const Handle<WorldV3PlayerModel>& killer);
    /// Says on the match screen what ended the run; false where there is no screen to say it.
    bool ShowDeathNotice(const Player& player, const Handle<WorldV3PlayerModel>& killer) const;
    void AfterDeathScene(float seconds, Action then);
    std::function<void(const ReviveArgs&)> ReviveAnswer();
    void CountRevive(const ReviveArgs& args);
    void KillMainPlayer() const;
    void ResetAbandonmentOneShotFlags(GameMode mode);

    void OnLocalPlayerLost(const Handle<Player>& player);
    void OnLocalPlayerWon(const Handle<Player>& player);
    void RecordResult(float fillPercentage);
    void TrackResult(bool win);
    void ClearMatchEffects();
    bool ShouldStartBonusGame() const;
    void FinishGameInternal(const Handle<Player>& victoryPlayer);
    void OnGameFinishedFSCallback(const Handle<Player>& victoryPlayer) const;
    void LeaveMatch();
    void ReleaseControls();

    void SetJoystickEnabled(bool isEnabled) const;
    static void SetMinimapEnabled(bool isEnabled);

    static inline bool _ignoreReviveRequirement = false;
    static inline bool _debugIgnoreReviveRequirement = false;

    CachedService<ZoneManager> _zoneManager;
    CachedService<PlaygroundView> _playgroundView;
    CachedService<AbstractBotsController> _botsController;
    CachedService<BonusGameController> _bonusGameController;
    CachedService<TutorialBotsManager> _tutorialBotsManager;
    CachedService<AutoRunController> _autoRunController;

    Handle<Node> _aStar;
    Handle<Canvas> _gameplayJoystick;
    Ref<CameraZoom> _zoom;
    Ref<CrownRanking> _crowns;
    std::unique_ptr<GameplayMetricsTracker> _gameplayMetrics;
    std::unique_ptr<GameTimeMetricsTracker> _gameTimeMetricsTracker;
    KillerInfoStruct _killerTrackingInfos;
    /// Of the last killer of the local player, for the notice that names it.
    Color _killerColor;
    Handle<Player> _debugFakeKillBot;

    /// Runs from a death to what follows it.
    Tween _deathScene;
    PaidRevives _revives;
    /// Offers made in this match, taken or not.
    int _reviveCount = 0;
    int _quickReviveCount = 0;
    int64_t _coinsGameplay = 0;
    int _gameCountThisSession = 0;
    int _lastCompletedPercent = 0;
    int _lastKillCount = 0;
    float _lastRawCompletedPercent = 0.f;
    float _lastGameStartTime = 0.f;
    float _matchDurationInSeconds = 0.f;

    bool _isInitialized = false;
    bool _isStarted = false;
    bool _isInGame = false;
    bool _isPaused = false;
    bool _isPlayRequested = false;
    bool _isPlayFromWorldMap = false;
    bool _isGameFinished = false;
    bool _isGivenUp = false;
    bool _isReadyToSpawnBots = false;
    bool _isWaitingForRevive = false;
    bool _skipNextReviveDelay = false;
    bool _bonusGameActive = false;
    bool _gameEndedFsSeen = false;
    bool _tookStartRV = false;
    bool _isUAHideGamePlayUI = false;
};

} // namespace Corvel
