/*
 * Sends bots that are outside their own zone back to it when the local player spawns. The feature
 * is looked up at each spawn, not once at the start.
 */
#include "gameplay/arena/rules/SpawnSafelyController.h"

#include "features/FeatureManager.h"
#include "gameplay/arena/rules/SpawnSafelyConfig.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

namespace Corvel {

// The order matters: the bot, and then its brain, are checked for null before they are used.
bool SpawnSafelyController::IsEligibleBot(const Handle<Player>& bot) {
    return bot && bot->IsAI() && !bot->IsDead() && !bot->IsPumping() && bot->GetGameplayAIController() &&
           bot->GetGameplayAIController()->IsActive();
}

void SpawnSafelyController::OnServiceInitialize() {
    // Without a zone manager at this point nothing is subscribed, and spawns go unnoticed.
    if (const auto& zoneManager = _zoneManager.TryGet()) {
        zoneManager->PlayerSpawn.Subscribe(this, &SpawnSafelyController::OnPlayerSpawn);
    }
}

void SpawnSafelyController::OnPlayerSpawn(const Handle<Player>& player) {
    const auto& feature = FeatureManager::Configuration().SpawnSafely;
    if (player->IsLocalPlayer() && feature.IsEnabled() && feature.Config().BotsBackToZone) {
        SendBotsBackToZone();
    }
}

void SpawnSafelyController::SendBotsBackToZone() const {
    // A copy, so the loop holds even if the zone manager's own list changes meanwhile.
    const std::vector<Handle<Player>> players = _zoneManager->Players();
    for (const Handle<Player>& bot : players) {
        if (IsEligibleBot(bot) && !bot->IsInOwnZone()) {
            bot->GetGameplayAIController()->SetBackToZone();
        }
    }
}

} // namespace Corvel
