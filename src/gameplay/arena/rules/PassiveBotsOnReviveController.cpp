/*
 * Puts the bots on a passive profile for a set time after a revive in the default mode. The held
 * profile is itself the sign that a grace is running: StartGrace sets it, StopGrace takes it away,
 * and in between it is handed to bots as they spawn or as their brains initialize. A grace ends
 * when its time is up or when the game ends, and each end has its own release call.
 */
#include "gameplay/arena/rules/PassiveBotsOnReviveController.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/rules/PassiveBotsOnReviveConfig.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

namespace Corvel {

BotProfile PassiveBotsOnReviveController::ActiveGraceProfile() {
    const auto controller = ServiceController::TryGet<PassiveBotsOnReviveController>();
    return controller ? controller->_passiveProfileModel : nullptr;
}

void PassiveBotsOnReviveController::OnServiceInitialize() {
    EventBus::ReviveSuccess.Subscribe(this, &PassiveBotsOnReviveController::OnReviveSuccess);
    EventBus::GameEnded.Subscribe(this, [this](auto&&...) { StopGrace(&GameplayAIController::ClearReviveGrace); });
    GameplayAIController::Initialized.Subscribe(this, &PassiveBotsOnReviveController::OnAIInitialized);
    _zoneManager->PlayerSpawn.Subscribe(this, &PassiveBotsOnReviveController::OnPlayerSpawned);
}

void PassiveBotsOnReviveController::OnUpdate() {
    // Also true when no grace is running; StopGrace then finds no profile and returns at once.
    if (Time::Now() >= _graceEndsAt) {
        StopGrace(&GameplayAIController::EndReviveGrace);
    }
}

void PassiveBotsOnReviveController::OnReviveSuccess(GameMode mode) {
    if (mode == GameMode::Default) {
        StartGrace();
    }
}

void PassiveBotsOnReviveController::OnPlayerSpawned(const Handle<Player>& player) {
    const Handle<GameplayAIController> brain = player && player->IsAI() ? player->GetGameplayAIController() : nullptr;
    // A brain that is not active yet is left for the Initialized signal.
    if (brain && brain->IsActive()) {
        OnAIInitialized(brain);
    }
}

void PassiveBotsOnReviveController::OnAIInitialized(const Handle<GameplayAIController>& brain) {
    if (_passiveProfileModel) {
        brain->BeginReviveGrace(_passiveProfileModel);
    }
}

void PassiveBotsOnReviveController::StartGrace() {
    const auto& feature = FeatureManager::Configuration().PassiveBotsOnRevive;
    const auto provider = ServiceController::TryGet<BotProfileProvider>();
    if (!feature.IsEnabled() || feature.Config().PassiveAfterReviveSeconds <= 0.f || !provider) {
        return;
    }
    BotProfile passive = provider->GetProfileById(BotCategory::Passive);
    if (!passive) {
        VandorLogger::LogError("Passive bots on revive: profile 'Passive' was not found.", LogCategory::Bots);
        return;
    }
    // Set only after every check has passed, so a failed start leaves a running grace as it was.
    // It must also come before the loop, which hands out this very profile.
    _passiveProfileModel = std::move(passive);
    // A new revive moves the end rather than adding to it: at 15 seconds, revives at 100 and 110
    // end the grace at 125.
    _graceEndsAt = Time::Now() + feature.Config().PassiveAfterReviveSeconds;
    for (const Handle<Player>& player : _zoneManager->Players()) {
        OnPlayerSpawned(player);
    }
}

void PassiveBotsOnReviveController::StopGrace(void (GameplayAIController::*release)()) {
    // Emptied before the brains are released, so ActiveGraceProfile already gives nothing while
    // they are.
    if (!std::exchange(_passiveProfileModel, nullptr)) {
        return;
    }
    for (const Handle<Player>& player : _zoneManager->Players()) {
        // Unlike at the start, inactive brains are included, so one that was switched off during
        // the grace is released too.
        if (player && player->IsAI() && player->GetGameplayAIController()) {
            (*player->GetGameplayAIController().*release)();
        }
    }
}

} // namespace Corvel
