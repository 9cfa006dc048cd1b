/*
 * Hands the main player over to a predefined-path brain and takes it back. Setup uses the AI
 * controller already on the player's node, rebuilds the player's zone and state at the start
 * position, gives the brain its path and adds a driver that steps it. Restoring removes the driver
 * and resets the controller. Without a main player, setup logs an error and restoring does
 * nothing.
 */
#include "qa/autorun/actors/AutoRunPlayerHandler.h"

#include "characters/CharacterController.h"
#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/brains/PredefinedPathAIController.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/actors/AutoRunBrainDrivers.h"

namespace Corvel::AutoRunPlayerHandler {

namespace {

Handle<Player> MainPlayer() {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    return roster ? roster->MainPlayer() : nullptr;
}

// The old trail goes first, then the zone is built around the same center that the state is reset
// to. With a usual radius of 3, the circle gets a radius of 6.
void StartAfresh(Player& player, Vector2 center) {
    player.ClearTrails();
    player.ClearTrailPoints();
    const float radius = StartZoneSizeMultiplier * FeatureManager::Configuration().Gameplay.Config().ZoneStartRadius;
    player.PlayerZone()->GenerateZoneMesh(ZoneShapePointUtils::GetStartCircle(center, radius), /*checkOverflow=*/false);
    player.ResetStateForAutoRun(center);
    player.PlaySpawnAnimationForAutoRun();
    player.InitializeSpeed();
}

} // namespace

void SetupPlayerForAutoRun(const PlayerDefinition& definition) {
    const Handle<Player> player = MainPlayer();
    if (!player) {
        VandorLogger::LogError("MainPlayer not found, cannot setup for Auto-run.", LogCategory::AutoRun);
        return;
    }
    const Handle<GameplayAIController> holder = player->Owner().Get<GameplayAIController>();
    if (!holder) {
        VandorLogger::LogError("Player template is missing prewired GameplayAIController.", LogCategory::AutoRun);
        return;
    }
    player->SetGameplayAIController(holder);
    holder->Initialize(*player, {});
    // Has to come before the brain is asked for below: the profile names the predefined-path type,
    // and both the cast there and the driver pass over a brain of another kind.
    holder->ApplyProfile(BotProfileModel::CloneForAutoRunPlayer(
        BotProfileModel::CreateDefault(BotProfileModel::AIType::PredefinedPath)));

    StartAfresh(*player, definition.SpawnPosition);
    if (const auto brain = holder->ActiveAIController().As<PredefinedPathAIController>()) {
        brain->SetPath(definition.Path, definition.LoopPath);
    }
    // An existing driver is taken over, since a second one would step the same brain twice in a
    // fixed step.
    player->Owner().GetOrAdd<AutoRunPlayerPathDriver>().Initialize(holder);
    // Only the driver steps the brain.
    holder->SetEnabled(false);
    ApplyAutoRunProximityTrigger(*player);
}

void RestoreMainPlayer() {
    const Handle<Player> player = MainPlayer();
    if (!player) {
        return;
    }
    // At once: a run that starts over in this frame must not adopt a driver that is about to go.
    DestroyImmediate(player->Owner().Get<AutoRunPlayerPathDriver>());
    // The controller is reset only after its driver is gone, so no step can reach the brain in
    // between.
    if (const auto& holder = player->GetGameplayAIController()) {
        holder->ResetForReuse();
    }
    if (player->IsPumping()) {
        player->SetVisible();
    }
    player->ClearTrails();
    player->InitializeSpeed();
}

void ApplyAutoRunProximityTrigger(Player& player) {
    if (const auto& powers = player.GetCharacterController()) {
        powers->UseAutoRunProximityTrigger();
    }
}

} // namespace Corvel::AutoRunPlayerHandler
