/*
 * Pays the local player coins during a match and lets them be spent. Kills and newly painted
 * territory both lead to AwardCoins, which adds one amount to the player's collected coins and to
 * the match total; spending sends a negative amount the same way. The match total sits on top of
 * the saved balance, and their sum is what the currency signal carries.
 */
#include "gameplay/match/GameplayController.h"

#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/player/Player.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/missions/FirstWeekController.h"
#include "sdk/ads/Placement.h"

namespace Corvel {

namespace {

constexpr int CoinsPerKill = 10;
constexpr float CoinsPerScorePoint = 10.f;

int TapQuantity(const std::string& tapId) {
    return ServiceController::Get<EconomyController>()->GetTap(tapId).Quantity;
}

/// With experience for loops, that is what a match pays instead.
bool PaysCoins() {
    return !FeatureManager::Configuration().XPForLoops.IsEnabled();
}

} // namespace

int64_t GameplayController::TotalCoinsGameplay() const {
    return _coinsGameplay + CurrenciesController::GetCurrency(Currency::CO);
}

// With currencies hidden or removed, the match total stays put and no signal goes out, though
// AwardCoins has already changed the player's own collected coins.
void GameplayController::AddGameplayCoins(int64_t amount) {
    if (FeatureManager::Configuration().RemoveGameplayCoins.IsEnabled() ||
        FirstWeekController::IsChangeActive(FtueChange::HideCurrencies)) {
        return;
    }
    _coinsGameplay += amount;
    OnGameplayCurrencyChanged.Raise(Currency::CO, TotalCoinsGameplay());
}

bool GameplayController::SpendInGameCurrency(Player& player, int amount) {
    // Not from the match's total, which still counts coins that were redeemed early for a bonus game.
    const int fromMatch = std::min(amount, std::max(player.CollectedCoins(), 0));
    // Match coins go first: a price of 50 with 30 collected takes 30 from the match and 20 from
    // the balance.
    const int fromBalance = amount - fromMatch;
    // The balance is charged before the match coins are touched, so a refused charge leaves those
    // as they were.
    if (!player.IsLocalPlayer() ||
        (fromBalance > 0 && !CurrenciesController::SpendCurrency(Currency::CO, fromBalance, Placement::gameplay))) {
        return false;
    }
    AwardCoins(player, -fromMatch);
    return true;
}

int GameplayController::GetCoinsRewardFromKill(int kills) {
    return kills * CoinsPerKill;
}

int GameplayController::GetCoinsRewardFromScore(float score) {
    return Math::RoundToInt(score * CoinsPerScorePoint);
}

void GameplayController::OnLocalPlayerKills(const Handle<Player>& player) {
    if (!player) {
        return;
    }
    LocalPlayerKills.Raise(player->KillCount());
    // The signal above also carries a count of zero; the mission and the coins need a real kill.
    if (player->KillCount() <= 0) {
        return;
    }
    const auto killToWin = ServiceController::TryGet<KillToWinController>();
    if (killToWin && killToWin->IsActive()) {
        killToWin->RegisterKill();
    }
    if (PaysCoins()) {
        AwardCoins(*player, TapQuantity(FeatureManager::Configuration().Gameplay.Config().KillTap));
    }
}

void GameplayController::OnLocalPlayerPaintUpdated(Player& player, float roundedDiff, bool wasFirstZoneUpdate) {
    if (roundedDiff <= 0.f || wasFirstZoneUpdate || !PaysCoins()) {
        return;
    }
    const int perPercent = TapQuantity(FeatureManager::Configuration().Gameplay.Config().ZoneCreationTap);
    // At 2 coins per percent, a gain of 1.2 gives 2.4 and pays 2.
    AwardCoins(player, Math::RoundToInt(roundedDiff * static_cast<float>(perPercent)));
}

void GameplayController::AwardCoins(Player& player, int amount) {
    player.AddCollectedCoins(amount);
    AddGameplayCoins(amount);
}

} // namespace Corvel
