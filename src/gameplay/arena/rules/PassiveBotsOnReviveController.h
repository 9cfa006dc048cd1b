#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/scene/Component.h"
#include "gameplay/bots/profiles/BotProfileModel.h"

namespace Corvel {

class GameplayAIController;
class Player;
class ZoneManager;

/// Keeps the bots passive for a while after a revive, also those that spawn meanwhile.
class PassiveBotsOnReviveController final : public Component, public IService {
public:
    /// Empty unless a grace is running.
    static BotProfile ActiveGraceProfile();

    void OnServiceInitialize() override;

private:
    void OnUpdate() override;
    void OnReviveSuccess(GameMode mode);
    void OnPlayerSpawned(const Handle<Player>& player);
    void OnAIInitialized(const Handle<GameplayAIController>& brain);

    void StartGrace();
    /// Drops the grace, and has every bot's brain do `release`.
    void StopGrace(void (GameplayAIController::*release)());

    CachedService<ZoneManager> _zoneManager;
    BotProfile _passiveProfileModel;
    float _graceEndsAt = 0.f;
};

} // namespace Corvel
