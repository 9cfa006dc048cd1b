/*
 * Runs the life cycle common to all powers. Each public step updates the shared state, calls the
 * derived class's hook and then raises the matching event, so listeners hear of a change after the
 * power has acted on it. Activation also raises a game-wide event and counts towards the local
 * player's missions. The helpers at the end turn a circle into territory drawn for a player.
 */
#include "powers/core/PowerBase.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "meta/missions/MissionProgressController.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {

Event<> PowerBase::AnyPowerActivated;

namespace {

/// The notification outlives no run of the game.
void ResetAnyPowerActivatedAtShutdown() {
    // The flag keeps repeated activations from registering more than one handler. The handler
    // clears it again, so a later run in the same process registers anew.
    static bool isRegistered = false;
    if (!std::exchange(isRegistered, true)) {
        Engine::AtShutdown([] {
            PowerBase::AnyPowerActivated.Clear();
            isRegistered = false;
        });
    }
}

} // namespace

Handle<IPlayer> PowerBase::Owner() const {
    return _character ? _character->Player() : Handle<IPlayer>{};
}

void PowerBase::Initialize(CharacterController& character) {
    _character = character;
    OnPowerInitialized();
}

void PowerBase::Activate(bool isActive) {
    // Keeps the power alive through handlers that let go of it.
    const Ref<PowerBase> self = *this;
    _isActive = isActive;
    OnPowerActivated(isActive);
    PowerActivated.Raise(self, isActive);
    // Switching off ends here: only activations reach the game-wide event and the mission count.
    if (!isActive) {
        return;
    }
    ResetAnyPowerActivatedAtShutdown();
    AnyPowerActivated.Raise();
    const Handle<IPlayer> owner = Owner();
    if (owner && owner->IsLocalPlayer()) {
        if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
            missions->RegisterProgress(MissionMetrics::Powerups, 1);
        }
    }
}

void PowerBase::Pause(bool isPaused) {
    _isPaused = isPaused;
    OnPowerPaused(isPaused);
    PowerPaused.Raise(*this, isPaused);
}

void PowerBase::Update(float deltaTime) {
    // Time that passes during a pause is dropped, not caught up later, and the power stays active
    // throughout.
    if (!_isActive || _isPaused) {
        return;
    }
    OnPowerUpdated(deltaTime);
    PowerUpdated.Raise(*this);
}

void PowerBase::Dispose() {
    // Disposed before the hook runs, so a LifetimeToken requested inside OnPowerDestroyed comes
    // back already cancelled.
    _lifetimeWatcher.Dispose();
    OnPowerDestroyed();
}

CancellationToken PowerBase::LifetimeToken() {
    if (_lifetimeWatcher.IsDisposed()) {
        return CancellationToken::Cancelled();
    }
    // The token source is created on the first request, so a power that never asks for a token
    // never makes one.
    if (!_lifetimeWatcher.IsInitialized()) {
        return _lifetimeWatcher.InitTokenSource();
    }
    return _lifetimeWatcher.Token();
}

namespace Detail {

void CreatePowerSafeZone(const PowerBase& power, Node* overrideOrigin, float radius, std::span<Vector2> buffer) {
    const Handle<IPlayer> owner = power.Owner();
    if (!owner) {
        return;
    }
    // Without an override the circle is centred on the owner's position at the time of the call.
    const Node& origin = overrideOrigin ? *overrideOrigin : owner->Transform();
    DrawSafetyCircle(*owner, origin.Position2D(), radius, buffer);
}

} // namespace Detail

void DrawSafetyCircle(IPlayer& player, Vector2 center, float radius, std::span<Vector2> buffer) {
    // The points are written into the caller's buffer, and that same buffer is then passed on as
    // the shape.
    VectorExtends::GetCirclePointsNonAlloc(buffer, center, radius);
    player.DrawGivenShape(buffer, {.ShowFlyingText = false,
                                   .KillPlayersInsideCreatedZone = true,
                                   .IgnoreTrail = false,
                                   .CheckOverflow = true,
                                   .SafetyCirclesCase = false,
                                   .IncludeTrailKills = true,
                                   .PlayZoneCreationVfx = false});
}

} // namespace Corvel
