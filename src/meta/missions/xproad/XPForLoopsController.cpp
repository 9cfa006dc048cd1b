/*
 * Gives the local player XP for each closed loop, provided the feature and the XP road are on and
 * the amount comes to at least 1. The loop event leads to GetLoopXp, then to the player's total,
 * and last to an optional pickup effect. Hiding the effects doesn't change the XP.
 */
#include "meta/missions/xproad/XPForLoopsController.h"

#include "appservices/audio/AudioManager.h"
#include "core/signals/EventBus.h"
#include "economy/EconomyController.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/vfx/coins/CoinFxManager.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPForLoopsConfig.h"

namespace Corvel {

// Doesn't test that FeatureManager exists, so callers go through IsEnabled first.
const XPForLoopsConfig& XPForLoopsController::Config() {
    return FeatureManager::Configuration().XPForLoops.Config();
}

bool XPForLoopsController::IsEnabled() {
    return FeatureManager::Exists() && FeatureManager::Configuration().XPForLoops.IsEnabled();
}

bool XPForLoopsController::IsPickupFxEnabled() {
    return IsEnabled() && !Config().HidePickupFx;
}

void XPForLoopsController::OnServiceInitialize() {
    EventBus::LocalPlayerLoopClosed.Subscribe(this, &XPForLoopsController::OnLocalPlayerLoopClosed);
}

void XPForLoopsController::OnDispose() {
    EventBus::LocalPlayerLoopClosed.UnsubscribeAll(this);
}

void XPForLoopsController::OnLocalPlayerLoopClosed(float percentGained) {
    // Rounds to hundredths: 0.126 becomes 0.13, while 0.004 becomes 0 and earns nothing, even with
    // area-based XP.
    const float rounded = static_cast<float>(Math::RoundToInt(percentGained * 100.f)) / 100.f;
    if (rounded <= 0.f || !IsEnabled() || !XPRoadHelper::IsXPRoadEnabled()) {
        return;
    }
    const auto game = _gameManager.TryGet();
    const auto match = game ? game->CurrentGameModeController().As<GameplayController>() : Handle<GameplayController>{};
    const Handle<Player> player = match ? match->MainPlayer() : Handle<Player>{};
    if (!player) {
        return;
    }
    const auto playground = _playground.TryGet();
    // The area comes from the unrounded gain. Without a playground it is 0, which gives no XP in
    // area mode but leaves the other mode unaffected.
    const int amount = GetLoopXp(rounded, playground ? playground->GetArea(percentGained) : 0.f);
    if (amount < 1) {
        return;
    }
    // Added before the effect's conditions, so an inactive or pumping player still gets the XP.
    player->AddXpGained(amount);
    const auto coinFx = _coinFx.TryGet();
    if (coinFx && IsPickupFxEnabled() && player->IsActiveAndEnabled() && !player->IsPumping()) {
        coinFx->DropXp(player->Owner(), amount, GameLayers::IngameOnly, Vector3(1.f), PickupSound);
    }
}

int XPForLoopsController::GetLoopXp(float roundedPercentGained, float areaGained) const {
    const auto economy = _economy.TryGet();
    const auto quantity = static_cast<float>(economy ? economy->GetTap(Config().ZoneCreationTap).Quantity : 0);
    // With a quantity of 40, a gain of 0.13 gives 5.2, so 5 XP; in area mode, twice AreaPerTap
    // gives 80. Without an economy the quantity is 0, and so is the XP.
    const float xp = Config().UseAreaBasedXP ? areaGained / AreaPerTap * quantity : quantity * roundedPercentGained;
    return Math::RoundToInt(static_cast<double>(xp));
}

void XPForLoopsController::PlayGameplayXpSound() {
    if (!IsPickupFxEnabled()) {
        return;
    }
    AudioManager::TryPlay(PickupSound);
}

} // namespace Corvel
