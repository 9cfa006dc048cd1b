#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/async/Cancellation.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class BonusGameClockPrize;
class BonusGameCurrencyPrize;
class BonusGameDataModel;
class BonusGamePowerUpsController;
class BonusGameScreenView;
class BonusGameSpawnManager;
class BonusGameV2DataModel;
class IBonusGameDataModel;
class Player;
struct GameplayMilestonesConfig;
enum class GameMode : std::uint8_t;

/// Runs the timed round after a won match: the player drives freely to take the prizes scattered around it, the clock
/// counts down, a video may add time, and at the end what was taken is paid before the match's finish goes on.
class BonusGameController final : public AsyncBehaviour, public IService, public IDebuggable {
public:
    static constexpr float HighDensitySpacingThreshold = 2.f;
    static constexpr int MaxSpawnOverridePerType = 50;
    static constexpr float SmallToastScale = 0.87f;
    static constexpr float MediumToastScale = 1.f;
    static constexpr float BigToastScale = 1.15f;
    static constexpr const char* UseOverrideDurationKey = "Corvel.BonusGameController.UseOverrideDuration";
    static constexpr const char* OverriddenDurationKey = "Corvel.BonusGameController.OverriddenDuration";
    static constexpr float HoleModeDelay = 0.5f;
    static constexpr float PopupDelay = 0.5f;
    /// Coins that a magnet pulls in together show as one toast for each of these stretches, not a pile of them.
    static constexpr float ToastMergeSeconds = 0.3f;

    BonusGameController();
    ~BonusGameController() override;

    /// Seconds left, and whether a clock added them.
    Event<int, bool> OnTimerTick;
    /// The kind, whether it is a chest, and the amount.
    Event<BonusGamePrizeType, bool, int> OnPrizeCollected;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Either configuration is on, and the first week does not hide the currencies.
    static bool IsEnabled();
    /// From the start of a round until its chests are opened, or a finished game calls it off.
    bool IsBonusGameOngoing() const { return _isBonusGameOngoing; }
    static bool HideMinimap();
    /// Every tunable is read at the number of games played.
    static int MatchCount();
    float BonusGameDuration() const;
    float PickupsMinDistance() const;
    float AdditionalTimeForRV() const;
    static bool UseOverrideDuration();
    static void SetUseOverrideDuration(bool use);
    static float OverriddenBonusGameDuration();
    static void SetOverriddenBonusGameDuration(float seconds);
    static const GameplayMilestonesConfig& MilestonesConfig();

    const IBonusGameDataModel* DataModel() const { return _dataModel; }
    const Handle<BonusGameSpawnManager>& SpawnManager() const { return _bonusGameSpawnManager; }
    const Ref<BonusGamePowerUpsController>& PowerUps() const { return _powerUps; }
    bool UseSpawnOverride() const { return _useOverrideSpawnRewards; }
    void SetUseSpawnOverride(bool use) { _useOverrideSpawnRewards = use; }
    int GetSpawnOverrideCount(BonusGamePrizeType type) const;
    void SetSpawnOverrideCount(BonusGamePrizeType type, int count);
    std::string FormatSpawnOverride() const;
    float SecondsLeft() const { return _routineTimer; }
    const std::vector<CurrencyAmount>& PendingPrizes() const { return _pendingPrizes; }

    /// Without a round to play, the continuation runs at once.
    void StartBonusGame(Action finalCallback, int lastCompletedPercent);
    /// The last pickup of the round was taken.
    void HandleLastCollectiblePickedUp();
    void InstantWin() const;

    // Collection and payment: BonusGameController.redeem.cpp
    void OnBonusGamePrizeCollected(BonusGamePrizeType type, Vector3 worldPosition);
    static float GetToastScale(BonusGamePrizeType type);
    void RedeemPendingCurrencies();
    void RedeemPendingChests(Action redeemedCallback);
    /// What a round took and had not paid when the game was closed: the coins and gems go to the wallet, the chests
    /// to the stored ones that the next home shows. Once, at the next load.
    void GrantUnpaidPrizes();
    /// Where the round's takings wait until they are paid, so that closing the game mid-round loses none.
    static constexpr std::string_view UnpaidPrizesKey = "BonusGame.UnpaidPrizes";

private:
    /// Keeps the takings not paid yet, or forgets them when there are none.
    static void KeepUnpaid(const std::vector<CurrencyAmount>& prizes);
    void OnDispose() override;

    void CollectClock(const BonusGameClockPrize& clock, BonusGamePrizeType type);
    void CollectCurrency(const BonusGameCurrencyPrize& currency, BonusGamePrizeType type, Vector3 worldPosition);
    void PlayChestPickupSound(BonusGamePrizeType type);
    void ShowPrizeToast(FlyingTextData data);
    void CloseToastWindow(GameplayFlyingTextType kind);

    Task<> OpenScreenAndStartAsync(CancellationToken token);
    /// Whether the table lays anything to take at this game, besides time and power-ups.
    bool LaysAPrize() const;
    void OnStartAnimationEnded();
    void StartTimer(bool isRvContinuation);
    Task<> TimerRoutine(bool isRvContinuation, CancellationToken token);
    Task<> GracePeriod(CancellationToken token);
    void SetGraceSpeedMultiplier(float linearMultiplier, float duration);
    void EndGrace();
    void StopTimer();
    void OnTimerEnd(bool forceEnd);
    void TrackEnded(int standardSeconds, int additionalSeconds) const;
    Task<> ShowBonusGamePopup(float delay, CancellationToken token);
    void OnBonusGameRv(bool accepted);
    void ResumeAfterRv();
    void ShowEndAnimation(bool hasPendingRewards);
    void AfterEndAnimation();
    void OnBonusPlayerLost(const Handle<Player>& player);
    void OnBonusPlayerDying(const Handle<Player>& player, const Handle<Player>& killer);
    void OnBonusPlayerGone();
    void ReleaseBonusPlayer();
    void OnGameStart(GameMode mode);
    void OnGameFinishedDuringBonus(GameMode mode);
    Handle<BonusGameScreenView> CurrentBonusScreen() const;
    Handle<Player> MainPlayer() const;
    int ElapsedSeconds() const;

    bool _isBonusGameOngoing = false;
    std::vector<CurrencyAmount> _pendingPrizes;
    Color _coinToastColor = Colors::White;
    Color _gemToastColor = Colors::White;
    /// For each kind of toast shown in the last stretch, the gains that came since, shown as one when it ends.
    std::map<GameplayFlyingTextType, std::optional<FlyingTextData>> _toastWindows;
    std::int64_t _startTime = 0;
    int _standardBonusGamePlayTime = 0;
    int _additionalBonusGamePlayTime = 0;
    int _countryCompletedPercentage = 0;
    int _additionalRvTimeCount = 0;
    int _magnetsCollected = 0;
    int _multipliersCollected = 0;
    bool _isBonusFeatureEnabled = false;
    bool _isMilestonesFeatureEnabled = false;
    Action _finalCallback;
    CancellationSource _timerRoutine;
    bool _timerRunning = false;
    Handle<Player> _bonusPlayer;
    float _routineTimer = 0.f;
    int _graceSpeedMultiplierId = -1;
    bool _graceActive = false;
    bool _useOverrideSpawnRewards = false;
    BonusGamePrizeType _overrideEditType = BonusGamePrizeType::CP_Common;
    std::map<BonusGamePrizeType, int> _overrideSpawnCounts;
    std::unique_ptr<BonusGameDataModel> _controlDataModel;
    std::unique_ptr<BonusGameV2DataModel> _v2DataModel;
    Handle<BonusGameSpawnManager> _bonusGameSpawnManager;
    Ref<BonusGamePowerUpsController> _powerUps;
    IBonusGameDataModel* _dataModel = nullptr;
    CancellationSource _mainSource;
};

} // namespace Corvel
