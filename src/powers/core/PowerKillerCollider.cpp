/*
 * Funnels contacts from two sources into one kill decision. While a custom trigger is listened to,
 * its contacts count and those of the engine's collider are ignored; otherwise the engine's
 * collider does the work. Both paths find a victim and a hit point, then `TryKillResolvedPlayer`
 * applies the exemptions and either kills at once or first captures a circle around the owner. The
 * longer `Setup` keeps the stored radius, which is 0 until the shorter one has set it.
 */
#include "powers/core/PowerKillerCollider.h"

#include "core/services/ServiceController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/core/IDefusable.h"
#include "powers/core/PowerBase.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {

namespace {

// The circle captured on a kill reaches a little beyond the effect: a radius of 5 becomes 5.5.
constexpr float SafeZoneScale = 1.1f;

// Searches upwards, inactive parents included, so a collider on a child part still leads to its
// player.
Handle<IPlayer> PlayerOf(const Node& node) {
    if (const Handle<PlayerBase> player = node.GetInParent<PlayerBase>(Search::IncludeInactive)) {
        return player;
    }
    return nullptr;
}

// Looks only at the node's own components and takes the first that implements the interface. The
// pointer is borrowed from that component, so use it at once.
IDefusable* DefusableOf(const Node& node) {
    for (const Ref<Component>& component : node.Components()) {
        if (auto* defusable = dynamic_cast<IDefusable*>(component.Get())) {
            return defusable;
        }
    }
    return nullptr;
}

} // namespace

void PowerKillerCollider::Setup(Handle<IPlayer> owner, DeathReason deathReason, float radius) {
    _owner = std::move(owner);
    _deathReason = deathReason;
    _targetRadius = radius;
    _safeZoneRadius = radius * SafeZoneScale;
    _shapePointsBuffer.assign(static_cast<std::size_t>(VectorExtends::ArraySizeForCirclePoints(radius)), Vector2{});
}

void PowerKillerCollider::Setup(Handle<IPlayer> owner, DeathReason deathReason, bool collideOnTrails,
                                bool checkOverlapBeforeTakingZone, bool killOwner, bool isTakingTerritory,
                                bool safeZoneOnKill, bool connectorOnKill, Handle<Node> connectorOrigin) {
    Setup(std::move(owner), deathReason, _targetRadius);
    _collideOnTrails = collideOnTrails;
    _checkOverlapBeforeTakingZone = checkOverlapBeforeTakingZone;
    _killOwner = killOwner;
    _isTakingTerritory = isTakingTerritory;
    _safeZoneOnKill = safeZoneOnKill;
    UpdateTrailMask();
    // Has to come before the move below, which would leave a moved-from handle to test.
    _connectorOnKill = connectorOnKill && connectorOrigin;
    _connectorOrigin = std::move(connectorOrigin);
}

void PowerKillerCollider::SetCustomTrigger(Handle<CustomTrigger> trigger) {
    const bool enabled = IsActiveAndEnabled();
    if (enabled) {
        // Unsubscribing needs the old handle, so it comes before the replacement. While disabled
        // the new trigger is only stored, and `OnEnable` subscribes to it.
        StopListeningToCustomTrigger();
    }
    _customTrigger = std::move(trigger);
    if (enabled) {
        ListenToCustomTrigger();
    }
}

void PowerKillerCollider::OnEnable() {
    _engineTrigger = Owner().Get<Collider>();
    if (_engineTrigger) {
        _engineTrigger->TriggerEntered.Subscribe(this, &PowerKillerCollider::OnTriggerEntered);
    }
    ListenToCustomTrigger();
}

void PowerKillerCollider::OnDisable() {
    if (_engineTrigger) {
        _engineTrigger->TriggerEntered.Unsubscribe(this, &PowerKillerCollider::OnTriggerEntered);
    }
    _engineTrigger = nullptr;
    StopListeningToCustomTrigger();
}

void PowerKillerCollider::ListenToCustomTrigger() {
    // Leaves `_usesCustomTrigger` false, which keeps the engine's collider in charge. The
    // controller is looked for only here, so one that appears later has no effect until the next
    // enable or `SetCustomTrigger`.
    if (!_customTrigger || !CustomCollisionController::GetInstance()) {
        return;
    }
    _usesCustomTrigger = true;
    _customTrigger->Entered.Subscribe(this, &PowerKillerCollider::OnCustomTriggerEntered);
    UpdateTrailMask();
}

void PowerKillerCollider::StopListeningToCustomTrigger() {
    if (_usesCustomTrigger && _customTrigger) {
        _customTrigger->Entered.Unsubscribe(this, &PowerKillerCollider::OnCustomTriggerEntered);
    }
    _usesCustomTrigger = false;
}

void PowerKillerCollider::UpdateTrailMask() {
    if (!_customTrigger) {
        return;
    }
    // Changes just the bot trail bit and keeps the rest of the mask. Local trails are not filtered
    // here, which is why the contact handler tests `_collideOnTrails` again.
    if (_collideOnTrails) {
        _customTrigger->MaskBits |= CollisionCategory::BotTrail;
    } else {
        _customTrigger->MaskBits &= ~CollisionCategory::BotTrail;
    }
}

Handle<IPlayer> PowerKillerCollider::FindPlayer(int id) const {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    return zones ? Handle<IPlayer>(zones->GetPlayerByID(id)) : nullptr;
}

void PowerKillerCollider::OnTriggerEntered(const Handle<Collider>& other) {
    if (!IsActiveAndEnabled() || !other || _usesCustomTrigger) {
        return;
    }
    if (TryKillPlayer(other)) {
        return;
    }
    if (IDefusable* defusable = DefusableOf(other->Owner())) {
        TryDefuse(*defusable, other->Owner().Position2D());
    }
}

bool PowerKillerCollider::TryKillPlayer(const Handle<Collider>& other) {
    if (!_owner) {
        return false;
    }
    // A node with a `TrailCollider` is left to the trail branch even when it sits under a player;
    // otherwise a trail would count as a body hit and skip the `_collideOnTrails` test.
    if (const Handle<IPlayer> player = PlayerOf(other->Owner()); player && !other->Owner().Get<TrailCollider>()) {
        return TryKillResolvedPlayer(player, other->Owner().Position2D(), /*trailHit=*/false);
    }
    const Handle<TrailCollider> trail = other->Owner().Get<TrailCollider>();
    // The owner's own trail is ignored whatever `_killOwner` says; that flag matters for body
    // hits.
    if (!_collideOnTrails || !trail || !trail->IsActive || trail->OwnerID == _owner->ID()) {
        return false;
    }
    const Vector2 here = Owner().Position2D();
    return TryKillResolvedPlayer(FindPlayer(trail->OwnerID), other->ClosestPoint(here), /*trailHit=*/true);
}

void PowerKillerCollider::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (!_owner) {
        return;
    }
    if (contact.Kind == CollisionCategory::Head) {
        const Handle<IPlayer> victim = contact.Player;
        if (victim) {
            TryKillResolvedPlayer(victim, victim->Transform().Position2D(), /*trailHit=*/false);
        }
        return;
    }
    if (contact.Kind == CollisionCategory::LocalTrail || contact.Kind == CollisionCategory::BotTrail) {
        if (contact.OwnerId != _owner->ID() && _collideOnTrails) {
            TryKillResolvedPlayer(FindPlayer(contact.OwnerId), contact.Point, /*trailHit=*/true);
        }
        return;
    }
    if (contact.Kind == CollisionCategory::Mine && contact.Other) {
        if (IDefusable* defusable = DefusableOf(contact.Other->Owner())) {
            TryDefuse(*defusable, contact.Other->Owner().Position2D());
        }
    }
}

void PowerKillerCollider::TryDefuse(IDefusable& defusable, Vector2 position) {
    const Handle<IPlayer> mineOwner = defusable.OwnerPlayer();
    // The owner's own devices stay armed, while one without an owner can be defused.
    if (mineOwner && _owner && mineOwner->ID() == _owner->ID()) {
        return;
    }
    if (!IsProtected(position)) {
        defusable.Defuse();
    }
}

bool PowerKillerCollider::IsProtected(Vector2 position) const {
    return !_killInsideShieldedArea && _owner &&
           ShieldedAreaHelpers::IsProtectedByShieldedArea(ToVector3(position), *_owner);
}

// True means that the death was dealt or scheduled, false that the victim was missing or exempt.
// `_killOwner` lifts only the owner's exemption; pumping and shields still apply.
bool PowerKillerCollider::TryKillResolvedPlayer(const Handle<IPlayer>& victim, Vector2 hitPosition, bool trailHit) {
    if (!victim) {
        return false;
    }
    if ((_owner && victim->ID() == _owner->ID() && !_killOwner) || victim->IsPumping() || IsProtected(hitPosition)) {
        return false;
    }
    if (!_safeZoneOnKill || !_owner) {
        KillNow(victim, hitPosition, trailHit);
        return true;
    }
    // Drawing the circle may itself kill the victim, so the state is noted first. In that case
    // only the event is raised, and no second `Die` follows.
    const bool wasAlive = !victim->IsDead();
    DrawSafetyCircle(*_owner, _owner->Transform().Position2D(), _safeZoneRadius, _shapePointsBuffer);
    if (wasAlive && victim && victim->IsDead()) {
        OnPlayerKilled.Raise(victim);
        return true;
    }
    // One frame later, so that the captured circle has settled.
    const Object* host = NextFrameKillHost();
    if (!host) {
        KillNow(victim, hitPosition, trailHit);
        return true;
    }
    const Handle<PowerKillerCollider> self = *this;
    // Effect and victim may be gone a frame later, so both handles are tested again. The death is
    // built now, from the present settings, and is dealt even if this effect has vanished by then.
    Tween::DelayedCall(host, 0.f, [self, victim, death = MakeDeath(hitPosition, trailHit)] {
        if (victim) {
            victim->Die(death);
        }
        if (self) {
            self->OnPlayerKilled.Raise(victim);
        }
    });
    return true;
}

const Object* PowerKillerCollider::NextFrameKillHost() const {
    if (IsActiveAndEnabled()) {
        return this;
    }
    const Handle<PlayerBase> ownerBody = _owner.As<PlayerBase>();
    return ownerBody && ownerBody->IsActiveAndEnabled() ? ownerBody.Get() : nullptr;
}

void PowerKillerCollider::KillNow(Handle<IPlayer> victim, Vector2 hitPosition, bool trailHit) {
    if (!victim) {
        return;
    }
    // Comes before the event, so listeners run after the death was dealt.
    victim->Die(MakeDeath(hitPosition, trailHit));
    OnPlayerKilled.Raise(victim);
}

// With the connector on, a trail hit is reported as `hit_trail` and a body hit keeps the
// configured reason; the overlap check is off for both. With it off, both kinds of hit use the
// configured reason and overlap setting.
DeathOptions PowerKillerCollider::MakeDeath(Vector2 hitPosition, bool trailHit) const {
    DeathOptions death{.PlayDestroyFx = true,
                       .CountKill = true,
                       .Reason = _connectorOnKill && trailHit ? DeathReason::hit_trail : _deathReason,
                       .Killer = _owner,
                       .CheckOverlapBeforeTakingZone = _connectorOnKill ? false : _checkOverlapBeforeTakingZone,
                       .IsTakingTerritory = _isTakingTerritory,
                       .KillCircleRadius = 0.f};
    // The origin was present at `Setup` but may have gone since.
    if (_connectorOnKill && _connectorOrigin) {
        death.TakeoverConnectorStart = _connectorOrigin->Position2D();
        death.TakeoverConnectorEnd = hitPosition;
    }
    return death;
}

} // namespace Corvel
