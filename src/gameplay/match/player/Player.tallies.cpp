/*
 * Keeps a player's kill count, size and coin tally during a match and applies what follows from
 * them. A new kill goes through IncreaseKillCount, which stores the count, raises the signals and
 * then derives the speed from the stored total. Coins gather in a signed tally that touches the
 * account only when RedeemGameplayCurrencies settles it; DiscardGameplayCurrencies drops it
 * instead.
 */
#include "gameplay/match/player/Player.h"

#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/rules/SpeedCapConfig.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/vfx/coins/CoinFxManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"
#include "sdk/analytics/GameplayTrackingHelper.h"

namespace Corvel {
namespace {

/// A kill this soon after a boost still counts as made with it.
constexpr float BoostGraceSeconds = 0.1f;
constexpr float ScalePerLevel = 0.2f;
constexpr float MaxGrownScale = 2.f;
constexpr float GrowSeconds = 0.2f;

void RewardLocalKills(int kills) {
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText({.Type = GameplayFlyingTextType::Kill, .Value = 1.f, .Color = Colors::White});
    }
    if (XPRoadHelper::IsXPRoadEnabled()) {
        XPEconomyHelper::AddGameplayXP(FeatureManager::Configuration().XPRoad.Config().KillTap, kills);
    }
    AdjustCumulativeProgressionTracker::AddKills(1);
}

void AnnounceSeasonCurrency(int killCount) {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    if (!chapters || chapters->GetProgressionMode() != ProgressionMode::Chapter) {
        return;
    }
    // Zero earnings are not broadcast.
    if (const int earned = chapters->EarnedCurrency(killCount, 1); earned > 0) {
        chapters->BroadcastIngameCurrencyReached(earned);
    }
}

bool AreCoinsHidden() {
    return FeatureManager::Configuration().RemoveGameplayCoins.IsEnabled() ||
           FirstWeekController::IsChangeActive(FtueChange::HideCurrencies);
}

} // namespace

void Player::IncreaseKillCount() {
    // The new count must be stored first, because RefreshKillSpeed and AnnounceSeasonCurrency
    // below both read _killCount.
    UpdateKillCount(_killCount + 1);
    if (_speedboost && _speedboost->IsBoosting(BoostGraceSeconds)) {
        ++GameplayTrackingHelper::LocalPlayerSpeedBoostKills;
    }
    RefreshKillSpeed();
    if (IsLocalPlayer() && CurrentGameMode() == GameMode::Default) {
        AnnounceSeasonCurrency(_killCount);
    }
}

void Player::UpdateKillCount(int value) {
    // The old value is kept so that rewards cover just the difference: going from 4 to 5 passes 1.
    // KillsUpdated is raised last, when the serial count and the local rewards are already up to
    // date.
    const int previous = std::exchange(_killCount, value);
    KilledOtherPlayer.Raise(*this);
    if (IsLocalPlayer() && value > 0) {
        EventBus::FireLocalPlayerKilledOtherPlayer(*this);
        ++_serialKillCount;
        RewardLocalKills(value - previous);
    }
    KillsUpdated.Raise(*this);
}

// A caller may pass the mode to judge by; without one the current mode is used. Outside the
// default mode the speed is left alone.
void Player::RefreshKillSpeed(std::optional<GameMode> mode) {
    if (mode.value_or(CurrentGameMode()) != GameMode::Default) {
        return;
    }
    const FeatureConfiguration& features = FeatureManager::Configuration();
    // Kills already spent on boosts don't count, and the result can't go below zero. With 7 kills,
    // 2 consumed boosts and a cap of 4, 5 remain and the cap makes it 4.
    int kills = std::max(_killCount - (_speedboost ? _speedboost->ConsumedBoosts() : 0), 0);
    if (features.SpeedCap.IsEnabled()) {
        kills = std::min(kills, features.SpeedCap.Config().MaxKillCount);
    }
    // The argument covers all counted kills, not just the latest one.
    IncreaseSpeed(features.Gameplay.Config().PlayerSpeedIncrementPerKill * static_cast<float>(kills));
}

void Player::SetInitialSizeLevel(int sizeLevel) {
    _scaleCounter = 1;
    _level = sizeLevel;
    // Level 1 gives a scale of 1, level 3 gives 1.4.
    _currentScale = 1.f + static_cast<float>(sizeLevel - 1) * ScalePerLevel;
    KeepColliderSizes();
}

void Player::IncreaseScale() {
    ++_scaleCounter;
    // Growth flattens out towards MaxGrownScale. The first call after SetInitialSizeLevel raises
    // the counter to 2 and gives about 1.86, the next about 1.95. The field holds the target at
    // once, while the node is still growing towards it.
    _currentScale = MaxGrownScale - std::exp(-static_cast<float>(_scaleCounter));
    // Stops a growth still in progress, so that two tweens don't drive the same scale. The
    // colliders are brought up to date when the new one completes.
    _scaleSequence.Kill();
    _scaleSequence = Tween::Scale(Owner(), _currentScale, GrowSeconds).Ease(Ease::OutBack);
    _scaleSequence.OnComplete(this, [this] { KeepColliderSizes(); });
}

void Player::AddCollectedCoins(int amount) {
    if (AreCoinsHidden()) {
        return;
    }
    // A negative amount lowers the tally, which may fall below zero, but raises no signal and
    // drops no coins.
    _coinsCollected += amount;
    if (amount < 1) {
        return;
    }
    CoinsCollected.Raise(*this, amount);
    const auto coinEffects = ServiceController::TryGet<CoinFxManager>();
    if (coinEffects && IsActiveAndEnabled() && !IsPumping()) {
        coinEffects->DropCoins(Owner(), amount, GameLayers::IngameOnly, Vector3(1.f), /*tossRange=*/0.f);
    }
}

void Player::RedeemGameplayCurrencies() {
    GenericPlayer::RedeemGameplayCurrencies();
    // Emptying the tally while reading it keeps a second call from settling the same coins twice.
    const int coins = std::exchange(_coinsCollected, 0);
    if (coins > 0) {
        CurrenciesController::AddCurrency(Currency::CO, coins, Placement::gameplay);
    } else if (coins < 0) {
        // More was spent in the match than was found in it.
        const int64_t owed = std::min<int64_t>(-coins, CurrenciesController::GetCurrency(Currency::CO));
        // The debt is capped by the balance: with a tally of -30 and 20 in the account, 20 are
        // spent and the rest lapses.
        CurrenciesController::SpendCurrency(Currency::CO, owed, Placement::gameplay);
    }
}

void Player::DiscardGameplayCurrencies() {
    GenericPlayer::DiscardGameplayCurrencies();
    _coinsCollected = 0;
}

} // namespace Corvel
