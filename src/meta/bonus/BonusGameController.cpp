/*
 * Runs a bonus round from its start to the payout. StartBonusGame freezes the player and opens the
 * screen, whose start animation leads to the timer. When time is up, OnTimerEnd either offers more
 * time for a video or plays the end animation, after which prizes are redeemed and the caller's
 * callback runs. _isBonusGameOngoing spans all of this. One token covers the screen and the offer,
 * another the countdown. A player who dies is noticed by the next step, and a finished game tears
 * the round down without a callback.
 */
#include "meta/bonus/BonusGameController.h"

#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/storage/VandorStorage.h"
#include "economy/Currency.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/runtime/CallStack.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameDataModel.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameConfig.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/prizes/BonusGamePrizeCatalogue.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/ui/BonusGameRvPopupView.h"
#include "meta/bonus/ui/BonusGameScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/world/WorldController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvel {

namespace {

// Seconds, used while no override has been stored.
constexpr float DefaultOverriddenDuration = 6.f;
constexpr std::int64_t TicksPerSecond = 10'000'000;

const auto& Features() {
    return FeatureManager::Configuration();
}

// V2 goes first: with both versions switched on, the control model is left unused.
bool IsV2() {
    return Features().BonusGameV2.IsEnabled();
}

} // namespace

// Both models are made here, but only the one that OnServiceInitialize picks is initialised and
// pointed to by _dataModel.
BonusGameController::BonusGameController()
    : _controlDataModel(std::make_unique<BonusGameDataModel>(BonusGamePrizeCatalogue::ControlSpawnees())),
      _v2DataModel(std::make_unique<BonusGameV2DataModel>(BonusGamePrizeCatalogue::CurrencyDefinitions(),
                                                          BonusGamePrizeCatalogue::ClockDefinitions(),
                                                          BonusGamePrizeCatalogue::PowerupDefinitions())),
      _powerUps(MakeRef<BonusGamePowerUpsController>()) {}

// Defined where the models' headers are included, since unique_ptr needs complete types to delete
// them.
BonusGameController::~BonusGameController() = default;

bool BonusGameController::IsEnabled() {
    // Either version will do, but neither counts while the first week hides currencies.
    return (Features().BonusGameV2.IsEnabled() || Features().BonusGame.IsEnabled()) &&
           !FirstWeekController::IsChangeActive(FtueChange::HideCurrencies);
}

bool BonusGameController::HideMinimap() {
    return IsV2() && Features().BonusGameV2.Config().HideMinimap;
}

int BonusGameController::MatchCount() {
    return AnalyticsHelper::GetGameCount();
}

float BonusGameController::BonusGameDuration() const {
    // There is no model before initialisation, or when both features were off at that time. The
    // getters below answer zero then too.
    return _dataModel ? _dataModel->GetBonusGameDuration(MatchCount()) : 0.f;
}

float BonusGameController::PickupsMinDistance() const {
    return _dataModel ? _dataModel->GetPickupsMinDistance(MatchCount()) : 0.f;
}

float BonusGameController::AdditionalTimeForRV() const {
    return _dataModel ? _dataModel->GetAdditionalTimeForRV(MatchCount()) : 0.f;
}

bool BonusGameController::UseOverrideDuration() {
    return VandorStorage::GetBool(UseOverrideDurationKey);
}

void BonusGameController::SetUseOverrideDuration(bool use) {
    VandorStorage::SetBool(UseOverrideDurationKey, use);
}

float BonusGameController::OverriddenBonusGameDuration() {
    return VandorStorage::GetFloat(OverriddenDurationKey, DefaultOverriddenDuration);
}

void BonusGameController::SetOverriddenBonusGameDuration(float seconds) {
    VandorStorage::SetFloat(OverriddenDurationKey, seconds);
}

const GameplayMilestonesConfig& BonusGameController::MilestonesConfig() {
    return Features().GameplayMilestones.Config();
}

void BonusGameController::OnServiceInitialize() {
    // Both answers are stored, so that OnDispose takes the same branch even if the configuration
    // has changed in between.
    _isBonusFeatureEnabled = Features().BonusGameV2.IsEnabled() || Features().BonusGame.IsEnabled();
    _isMilestonesFeatureEnabled = MilestonesConfig().IsEnabled;
    if (!_isBonusFeatureEnabled && !_isMilestonesFeatureEnabled) {
        return;
    }
    if (IsV2()) {
        _v2DataModel->Initialize(Features().BonusGameV2.Config());
        _dataModel = _v2DataModel.get();
    } else {
        // A control configuration that throws is logged, and the model is used as it was left.
        // LaysAPrize keeps a round from starting if its table then has nothing to take.
        try {
            _controlDataModel->Initialize(Features().BonusGame.Config());
        } catch (const std::exception& error) {
            VandorLogger::LogException(error, LogCategory::Gameplay);
        }
        _dataModel = _controlDataModel.get();
    }
    _bonusGameSpawnManager = ServiceController::Get<BonusGameSpawnManager>();
    // The model must have been chosen by now, because the spawn manager is given that very one.
    _bonusGameSpawnManager->Initialize(*this, *_dataModel);
    if (IsV2()) {
        _powerUps->Initialize(*_bonusGameSpawnManager, *_v2DataModel);
    }
    _bonusGameSpawnManager->OnBonusGamePrizeCollected.Subscribe(this, &BonusGameController::OnBonusGamePrizeCollected);
    EventBus::GameStartedAllModes.Subscribe(this, &BonusGameController::OnGameStart);
    EventBus::GameFinishedAllModes.Subscribe(this, &BonusGameController::OnGameFinishedDuringBonus);
    // Once every service is there: the chests among them go to the chests' own store.
    EventBus::GameLoaded.Subscribe(this, [this] { GrantUnpaidPrizes(); });
    VandorDebugger::TryAdd(this, "BonusGame", 1);
}

void BonusGameController::OnDispose() {
    if (!_isBonusFeatureEnabled && !_isMilestonesFeatureEnabled) {
        return;
    }
    EventBus::GameStartedAllModes.Unsubscribe(this, &BonusGameController::OnGameStart);
    EventBus::GameFinishedAllModes.Unsubscribe(this, &BonusGameController::OnGameFinishedDuringBonus);
    // The GameLoaded handler is a lambda and cannot be named again, so it is removed by its owner.
    EventBus::GameLoaded.UnsubscribeAll(this);
    VandorDebugger::TryRemove(this);
    ReleaseBonusPlayer();
    StopTimer();
    _powerUps->Dispose();
    if (_bonusGameSpawnManager) {
        _bonusGameSpawnManager->OnBonusGamePrizeCollected.Unsubscribe(this,
                                                                      &BonusGameController::OnBonusGamePrizeCollected);
        _bonusGameSpawnManager->Dispose();
    }
}

Handle<Player> BonusGameController::MainPlayer() const {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    return zones ? zones->MainPlayer() : Handle<Player>{};
}

Handle<BonusGameScreenView> BonusGameController::CurrentBonusScreen() const {
    const auto ui = ServiceController::TryGet<UIController>();
    // The handle is also empty when another kind of screen is open, and callers then go on without
    // animations.
    return ui ? ui->CurrentScreen().As<BonusGameScreenView>() : Handle<BonusGameScreenView>{};
}

int BonusGameController::ElapsedSeconds() const {
    // Counted from the last StartTimer and cut to whole seconds: 59,000,000 ticks give 5. This is
    // clock time, so it runs on while the game's time is slowed or stopped.
    return static_cast<int>((Clock::UtcTicks() - _startTime) / TicksPerSecond);
}

bool BonusGameController::LaysAPrize() const {
    if (UseSpawnOverride()) {
        // A tester's mix lays what it counts, whatever the table's chances.
        return true;
    }
    const int games = MatchCount();
    // Clocks and power-ups do not count as something to take. A table with a clock at 0.5 and a
    // power-up at 0.3 answers false, and a coin prize at 0.01 makes it true.
    return std::ranges::any_of(_dataModel->FilteredPrizes(), [games](const Ref<BonusGamePrize>& prize) {
        const BonusGamePrizeType type = prize->Type();
        const bool isTime = BonusGamePrizeTypes::CounterGroup(type) == BonusGamePrizeType::Clock;
        return !isTime && !BonusGamePrizeTypes::IsPowerup(type) && prize->GetSpawnChance(games) > 0.f;
    });
}

void BonusGameController::StartBonusGame(Action finalCallback, int lastCompletedPercent) {
    // A second start leaves the running round and its callback alone. It is logged with its call
    // stack, and its own callback is not called.
    if (_isBonusGameOngoing) {
        VandorLogger::LogException(
            std::logic_error("StartBonusGame called while a bonus game is ongoing\n" + CallStack::Describe()),
            LogCategory::Gameplay);
        return;
    }
    const Handle<Player> player = MainPlayer();
    // Milestones can ask for a round even when the bonus feature itself is off. A round that
    // cannot take place calls back at once, so that the caller can go on.
    if ((!IsEnabled() && !MilestonesConfig().IsEnabled) || !_dataModel || !player || player->IsDead()) {
        if (finalCallback) {
            finalCallback();
        }
        return;
    }
    if (!LaysAPrize()) {
        // Clocks alone would stretch the round without end: a table with nothing to take, a damaged one for one,
        // plays no round.
        VandorLogger::LogWarning("[BonusGameController] The bonus round's prize table lays nothing to take at game " +
                                     std::to_string(MatchCount()) + ": the round is left out",
                                 LogCategory::Gameplay);
        if (finalCallback) {
            finalCallback();
        }
        return;
    }
    player->SetVisible();
    _powerUps->OnBonusGameStart(player->Owner(), MatchCount());
    _isBonusGameOngoing = true;
    // A stretch left open by the last round, whose end never came while its time stood still, holds nothing back.
    _toastWindows.clear();
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->PrewarmWorldToasts();
    }
    _coinToastColor = CurrencySpriteHelper::GetTextColor(Currency::CO);
    _gemToastColor = CurrencySpriteHelper::GetTextColor(Currency::GE);

    // A set _bonusPlayer means that both events below are subscribed; ReleaseBonusPlayer undoes
    // the two together.
    _bonusPlayer = player;
    player->Lost.Subscribe(this, &BonusGameController::OnBonusPlayerLost);
    player->Dying.Subscribe(this, &BonusGameController::OnBonusPlayerDying);

    EventBus::FireOnBonusGameGameplayStartEnd(true);
    _finalCallback = std::move(finalCallback);
    TrackingHelper::TrackBonusGameStarted();
    AdjustCumulativeProgressionTracker::MarkBonusGamePlayed();

    if (const auto world = ServiceController::TryGet<WorldController>()) {
        // The world's fill is put aside and replaced for the length of the round. If it was 40 and
        // the caller passes 55, the round shows 55 and its end brings back 40.
        _countryCompletedPercentage = world->CurrentPlayerFillingProgressInt();
        world->SetCurrentPlayerFillingProgressInt(lastCompletedPercent);
    }
    // The lock is taken in this controller's name and must be released with the same owner. It
    // holds until the start animation is over.
    player->SetMovementEnabled(false, this);
    EventBus::FireOnBonusGameFreeze(true);
    // With pickups this close together the crown's effect is switched off; AfterEndAnimation
    // allows it again.
    if (PickupsMinDistance() <= HighDensitySpacingThreshold) {
        player->SetCrownFXAllowed(false);
    }
    // The round's own token: cancelling it when the game finishes stops the opening of the screen
    // and a waiting offer.
    const CancellationToken token = _mainSource.Restart(LifetimeToken());
    OpenScreenAndStartAsync(token).Forget();
}

Task<> BonusGameController::OpenScreenAndStartAsync(CancellationToken token) {
    const auto ui = ServiceController::Get<UIController>();
    const Handle<BonusGameScreenView> screen =
        co_await ui->OpenScreen<BonusGameScreenView>(token, {.HandleNavBar = true, .UseTransition = false});
    if (!screen) {
        // If the round ended while the screen was opening, its teardown has been done already.
        if (!_isBonusGameOngoing) {
            co_return;
        }
        VandorLogger::LogException(std::logic_error("BonusGameScreenView failed to open while bonus game is ongoing"),
                                   LogCategory::UI);
        // Without a screen no animation will call back, so what the start set up is undone here.
        // The timer never ran, hence the zero seconds in the report.
        if (const Handle<Player> player = MainPlayer()) {
            player->SetMovementEnabled(true, this);
        }
        EventBus::FireOnBonusGameGameplayStartEnd(false);
        TrackEnded(0, 0);
        AfterEndAnimation();
        co_return;
    }
    if (HideMinimap()) {
        if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
            minimap->Disable();
        }
    }
    if (Features().BonusGameHole.IsEnabled()) {
        DelayCall(HoleModeDelay, [this] {
            // The player may be lost during the delay.
            if (_bonusPlayer) {
                _bonusPlayer->EnableHoleMode();
            }
        });
    }
    // The first callback has the spawn manager begin the round, the second hands control to the
    // player and the timer. Either can come after the player is gone.
    screen->ShowStartAnimation(
        [this] {
            if (_bonusPlayer) {
                _bonusGameSpawnManager->OnBonusGameStart();
            }
        },
        [this] { OnStartAnimationEnded(); });
}

void BonusGameController::OnStartAnimationEnded() {
    if (!_isBonusGameOngoing) {
        return;
    }
    // A player lost during the animation had no running timer to end, so OnBonusPlayerGone left
    // the ending to this point.
    if (!_bonusPlayer) {
        OnTimerEnd(/*forceEnd=*/true);
        return;
    }
    _bonusPlayer->SetMovementEnabled(true, this);
    EventBus::FireOnBonusGameFreeze(false);
    StartTimer(/*isRvContinuation=*/false);
}

void BonusGameController::StartTimer(bool isRvContinuation) {
    // A countdown that still runs is dropped first, so that two never tick side by side.
    StopTimer();
    _timerRunning = true;
    StartRoutine(TimerRoutine(isRvContinuation, _timerRoutine.Restart(LifetimeToken()))).Forget();
    _startTime = Clock::UtcTicks();
}

void BonusGameController::StopTimer() {
    _timerRoutine.Cancel();
    // The flag also tells the other ways of ending a round that the timer's end is no longer
    // theirs to bring about.
    _timerRunning = false;
}

Task<> BonusGameController::TimerRoutine(bool isRvContinuation, CancellationToken token) {
    _routineTimer = isRvContinuation ? AdditionalTimeForRV() : BonusGameDuration();
    // A tester's duration replaces the first stretch and the extra one alike.
    if (UseOverrideDuration()) {
        _routineTimer = OverriddenBonusGameDuration();
    }
    while (true) {
        // The remaining time is a member and is read anew each second, so time added meanwhile
        // prolongs the loop. Six seconds raise the ticks 5, 4, 3, 2, 1 and 0. The delay follows
        // the time scale, so a halted game holds the countdown.
        while (_routineTimer > 0.f) {
            co_await Delay(1.f, token, /*ignoreTimeScale=*/false);
            _routineTimer -= 1.f;
            OnTimerTick.Raise(static_cast<int>(std::floor(_routineTimer)), false);
        }
        if (!Features().BonusGameGracePeriod.IsEnabled()) {
            break;
        }
        co_await GracePeriod(token);
        // Time gained during the grace period sends the routine back to counting.
        if (_routineTimer <= 0.f) {
            break;
        }
    }
    // No await may follow: OnTimerEnd cancels this routine's own token through StopTimer.
    _timerRunning = false;
    OnTimerEnd(/*forceEnd=*/false);
}

Task<> BonusGameController::GracePeriod(CancellationToken token) {
    // Without magnetisation there is no grace. The timer stays at or below zero, and the round
    // ends.
    if (!Features().PickupMagnetization.IsEnabled()) {
        co_return;
    }
    const float duration = Features().PickupMagnetization.Config().Duration + Time::FixedStep();
    // A fractional time ends below zero, as 2.5 does at -0.5. Without this reset, 0.4 seconds
    // gained now would leave it negative and go unnoticed.
    _routineTimer = 0.f;
    _graceActive = true;
    const auto attraction = ServiceController::TryGet<AttractableSpawnableService>();
    if (attraction && _bonusPlayer) {
        attraction->StartGrace(duration, _bonusPlayer->BodyRadius());
    }
    // Brings the player's speed down to nothing over the length of the grace.
    SetGraceSpeedMultiplier(0.f, duration);
    float elapsed = 0.f;
    while (_graceActive) {
        // Time was gained: the attraction stops, the speed climbs back to normal, and TimerRoutine
        // counts on.
        if (_routineTimer > 0.f) {
            _graceActive = false;
            if (const auto service = ServiceController::TryGet<AttractableSpawnableService>()) {
                service->EndGrace();
            }
            SetGraceSpeedMultiplier(1.f, duration);
            co_return;
        }
        // The grace is left marked as active here, since OnTimerEnd closes it through EndGrace.
        if (elapsed >= duration) {
            co_return;
        }
        elapsed += Time::Delta();
        co_await NextFrame(token);
    }
}

void BonusGameController::SetGraceSpeedMultiplier(float linearMultiplier, float duration) {
    const Handle<Player> player = MainPlayer();
    const Handle<PlayerSpeedModel> speed = player ? player->SpeedModel() : Handle<PlayerSpeedModel>{};
    if (!speed) {
        return;
    }
    // One multiplier is reused, so that slowing down and speeding up change the same entry and do
    // not pile up. The check covers a speed model that no longer has it.
    if (_graceSpeedMultiplierId >= 0 && speed->HasMultiplier(_graceSpeedMultiplierId)) {
        speed->UpdateMultiplier(_graceSpeedMultiplierId, linearMultiplier, 1.f, duration, Ease::Linear);
    } else {
        _graceSpeedMultiplierId = speed->AddMultiplier(linearMultiplier, 1.f, duration, Ease::Linear);
    }
}

void BonusGameController::EndGrace() {
    _graceActive = false;
    if (const auto service = ServiceController::TryGet<AttractableSpawnableService>()) {
        service->EndGrace();
    }
    const Handle<Player> player = MainPlayer();
    const Handle<PlayerSpeedModel> speed = player ? player->SpeedModel() : Handle<PlayerSpeedModel>{};
    // When no grace has run the id is -1 and there is nothing to remove, so this can be called at
    // any ending.
    if (_graceSpeedMultiplierId >= 0 && speed && speed->HasMultiplier(_graceSpeedMultiplierId)) {
        speed->RemoveMultiplier(_graceSpeedMultiplierId, 0.f, Ease::InOutQuad);
    }
    // Forgotten even if the player is gone, so that the next grace adds a fresh multiplier.
    _graceSpeedMultiplierId = -1;
}

void BonusGameController::OnTimerEnd(bool forceEnd) {
    EventBus::FireOnBonusGameGameplayStartEnd(false);
    const int elapsed = ElapsedSeconds();
    // The count is zero only for the first stretch. A round of 20 seconds followed by two
    // extensions of 10 is reported as 20 standard and 20 additional.
    if (_additionalRvTimeCount > 0) {
        _additionalBonusGamePlayTime += elapsed;
    } else {
        _standardBonusGamePlayTime = elapsed;
        _additionalBonusGamePlayTime = 0;
    }
    if (_bonusPlayer) {
        _bonusPlayer->SetMovementEnabled(false, this);
    }
    EventBus::FireOnBonusGameFreeze(true);
    // A round can be ended from outside in the middle of a grace, so its slowdown and attraction
    // are cleared here and not in the routine alone.
    EndGrace();
    StopTimer();

    const int limit = _dataModel->GetRvCountPerBonusGame(MatchCount());
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    // A missing video matters only with this feature on, and then a missing ads service counts as
    // no video.
    const bool noVideo = Features().RvUxImprovements.IsEnabled() && !(ads && ads->IsRvAvailable());
    // A negative limit sets no bound, and zero allows no offer. With a limit of 1 the first end
    // finds a count of 0 and makes the offer; the second finds 1 and finishes the round.
    if (forceEnd || (limit >= 0 && _additionalRvTimeCount >= limit) || noVideo) {
        TrackEnded(_standardBonusGamePlayTime, _additionalBonusGamePlayTime);
        _powerUps->FinishEffects();
        ShowEndAnimation(!_pendingPrizes.empty());
        return;
    }
    // Counted when the offer is made, not when it is accepted, so the next stretch is already
    // booked as additional time.
    ++_additionalRvTimeCount;
    // Held until ResumeAfterRv, so that power-ups do not run down while the offer stands.
    _powerUps->SetPaused(true);
    // On the round's own token, so that a game finished meanwhile takes the offer with it.
    ShowBonusGamePopup(PopupDelay, _mainSource.Token()).Forget();
}

void BonusGameController::TrackEnded(int standardSeconds, int additionalSeconds) const {
    const std::vector<std::string> none;
    TrackingHelper::TrackBonusGameEnded(standardSeconds, additionalSeconds, BonusGamePowerUpsController::IsEnabled(),
                                        _magnetsCollected, _multipliersCollected,
                                        _bonusGameSpawnManager ? _bonusGameSpawnManager->SpawnedStructureIds() : none);
}

Task<> BonusGameController::ShowBonusGamePopup(float delay, CancellationToken token) {
    co_await Delay(delay, token);
    if (const auto screen = CurrentBonusScreen()) {
        screen->ActivateVignette(false);
    }
    // The prizes' last toasts would stand over the offer as it fades in.
    _toastWindows.clear();
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ForceHideAll(/*includeZoneToasts=*/false);
    }
    const auto ui = ServiceController::Get<UIController>();
    BonusGameRvPopupData data;
    data.PopupClosed = [this, token](bool accepted) {
        // The popup can close after the game has finished, and by then the round must not be
        // resumed or paid.
        if (!token.IsCancelled()) {
            OnBonusGameRv(accepted);
        }
    };
    const auto popup = co_await ui->OpenPopup<BonusGameRvPopupView>(
        token, std::move(data), {.Origin = UINavigationOrigin::Gameplay, .Stack = false, .UseTransition = true});
    // A popup that fails to open counts as a refusal, or the round would wait for an answer that
    // cannot come.
    if (!popup && !token.IsCancelled()) {
        OnBonusGameRv(false);
    }
}

void BonusGameController::OnBonusGameRv(bool accepted) {
    if (!accepted) {
        TrackEnded(_standardBonusGamePlayTime, _additionalBonusGamePlayTime);
        _powerUps->FinishEffects();
        // Chests are redeemed later, in AfterEndAnimation, and do not count here: two chests and
        // nothing else give false.
        const bool hasCurrency =
            std::ranges::any_of(_pendingPrizes, [](const CurrencyAmount& prize) { return !prize.IsChest(); });
        ShowEndAnimation(hasCurrency);
        return;
    }
    if (const auto screen = CurrentBonusScreen()) {
        screen->ShowAdditionalTimeSetup([this] { ResumeAfterRv(); });
    } else {
        // Without the screen there is no animation to wait for, and play goes on at once.
        ResumeAfterRv();
    }
}

void BonusGameController::ResumeAfterRv() {
    // The player may have been lost while the timer stood still for the offer; the round is then
    // closed in place of being resumed.
    if (!_bonusPlayer) {
        OnTimerEnd(/*forceEnd=*/true);
        return;
    }
    _bonusPlayer->SetMovementEnabled(true, this);
    EventBus::FireOnBonusGameFreeze(false);
    _powerUps->SetPaused(false);
    StartTimer(/*isRvContinuation=*/true);
}

void BonusGameController::ShowEndAnimation(bool hasPendingRewards) {
    if (const auto screen = CurrentBonusScreen()) {
        screen->ShowEndAnimation([this] { RedeemPendingCurrencies(); }, [this] { AfterEndAnimation(); },
                                 hasPendingRewards);
        return;
    }
    // Without the screen the same two steps run directly, in the order of the animation's
    // callbacks.
    RedeemPendingCurrencies();
    AfterEndAnimation();
}

void BonusGameController::AfterEndAnimation() {
    EventBus::FireOnBonusGameFreeze(false);
    _powerUps->OnBonusGameEnd();
    _bonusGameSpawnManager->OnBonusGameEnd();
    // The crown is restored before the release, which empties the handle.
    if (_bonusPlayer) {
        _bonusPlayer->SetCrownFXAllowed(true);
    }
    ReleaseBonusPlayer();
    // The rest waits until the chests have been dealt with, and the round counts as ongoing until
    // then, so no other can start over it.
    RedeemPendingChests([this] {
        if (const auto world = ServiceController::TryGet<WorldController>()) {
            world->SetCurrentPlayerFillingProgressInt(_countryCompletedPercentage);
        }
        _isBonusGameOngoing = false;
        // The flag is lowered and the callback taken out of its field before it is called, so that
        // it can start another round without being refused or having its new callback wiped.
        if (const Action done = std::exchange(_finalCallback, nullptr)) {
            done();
        }
    });
}

void BonusGameController::OnBonusPlayerLost(const Handle<Player>& /*player*/) {
    OnBonusPlayerGone();
}

void BonusGameController::OnBonusPlayerDying(const Handle<Player>& /*player*/, const Handle<Player>& /*killer*/) {
    OnBonusPlayerGone();
}

void BonusGameController::OnBonusPlayerGone() {
    // Releasing first also unsubscribes, so that a Lost that follows a Dying does not come through
    // here again.
    ReleaseBonusPlayer();
    // AfterEndAnimation makes this call once more, so the spawn manager has to bear two in one
    // round.
    _bonusGameSpawnManager->OnBonusGameEnd();
    VandorLogger::LogException(std::logic_error("Bonus game player killed mid-bonus\n" + CallStack::Describe()),
                               LogCategory::Gameplay);
    // While the timer stands still, a start animation or an offer is under way. Its next step
    // finds the handle empty and forces the end.
    if (_timerRunning) {
        StopTimer();
        OnTimerEnd(/*forceEnd=*/true);
    }
}

void BonusGameController::ReleaseBonusPlayer() {
    // Can be called more than once: with an empty handle there is nothing to unsubscribe.
    if (_bonusPlayer) {
        _bonusPlayer->Lost.Unsubscribe(this, &BonusGameController::OnBonusPlayerLost);
        _bonusPlayer->Dying.Unsubscribe(this, &BonusGameController::OnBonusPlayerDying);
    }
    _bonusPlayer.Reset();
}

void BonusGameController::HandleLastCollectiblePickedUp() {
    // Forcing the end skips the offer of more time, for nothing is left to collect. While the
    // timer stands still the call does nothing.
    if (_timerRunning) {
        StopTimer();
        OnTimerEnd(/*forceEnd=*/true);
    }
}

void BonusGameController::OnGameStart(GameMode mode) {
    // Power-ups hear of every game, but the state below is reset only for the default mode.
    _powerUps->OnGameStart();
    if (mode != GameMode::Default || (!IsEnabled() && !MilestonesConfig().IsEnabled)) {
        return;
    }
    _isBonusGameOngoing = false;
    // A callback left from an earlier game is dropped without being called.
    _finalCallback = nullptr;
    StopTimer();
    _pendingPrizes.clear();
    _magnetsCollected = 0;
    _multipliersCollected = 0;
    _additionalRvTimeCount = 0;
}

void BonusGameController::OnGameFinishedDuringBonus(GameMode /*mode*/) {
    if (!_isBonusGameOngoing) {
        return;
    }
    // Cancelled before the popup is closed, so that an answer arriving from it is ignored by the
    // token test in ShowBonusGamePopup.
    _mainSource.Cancel();
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->ClosePopup<BonusGameRvPopupView>(/*notifyPopupClosed=*/false, /*useTransition=*/false,
                                             /*suppressWarnings=*/true);
    }
    // The timer is stopped without going through OnTimerEnd, which could offer a video or play the
    // end animation over a finished game.
    StopTimer();
    EndGrace();
    // The effects are cancelled here, whereas a round that runs to its end finishes them.
    _powerUps->CancelEffects();
    _powerUps->OnBonusGameEnd();
    _bonusGameSpawnManager->OnBonusGameEnd();
    ReleaseBonusPlayer();
    EventBus::FireOnBonusGameFreeze(false);
    EventBus::FireOnBonusGameGameplayStartEnd(false);
    // The round borrowed the world's fill for its own display; the finished game has the country's back.
    if (const auto world = ServiceController::TryGet<WorldController>()) {
        world->SetCurrentPlayerFillingProgressInt(_countryCompletedPercentage);
    }
    // Dropped uncalled, because the game that waited for the round is over.
    _finalCallback = nullptr;
    _isBonusGameOngoing = false;
    // A game that finishes while the round runs drops what the round took.
    KeepUnpaid({});
}

} // namespace Corvel
