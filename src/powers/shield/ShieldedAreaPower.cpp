/*
 * Drives one shield through the life of its power: builds it closed at initialisation, places and
 * opens it on activation, closes it on deactivation and destroys it at the end. The view does the
 * animation and the blocking, while ShieldedAreaHelpers holds the player colliders that meet the
 * rim. The owner's collider is exempted from that rim; other players get theirs on activation, or
 * on spawning while the power is active.
 */
#include "powers/shield/ShieldedAreaPower.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "powers/shield/ShieldedAreaView.h"

namespace Corvel {

std::string ShieldedAreaPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Radius);
}

bool ShieldedAreaPowerViewConfig::PreviewEnabled() const {
    return previewEnabled && CharactersUtils::IsAreaOfEffectEnabled();
}

float ShieldedAreaPower::PlayerScaledRadius() const {
    const Handle<IPlayer> owner = Owner();
    return owner ? owner->CurrentScale() : 1.f;
}

float ShieldedAreaPower::PowerScaledRadius() const {
    // The preview hangs under the owner's node and takes on its scale, so the radius is divided by
    // it first: 8 at scale 2 becomes 4, which shows as 8 again. The lower bound keeps a scale of 0
    // from dividing by zero.
    return Settings().Radius / std::max(PlayerScaledRadius(), 0.0001f);
}

void ShieldedAreaPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    if (!owner) {
        return;
    }
    // Fetched before the view is set up, so that Setup can exempt it from the rim. It is null
    // while the custom collision world runs, and Setup then skips that step.
    const Handle<CircleCollider> ownerCollider = ShieldedAreaHelpers::GetShieldColliderForPlayer(*owner);
    // The shield stays where it was raised, so it goes under the owner's container rather than the owner.
    Node* parent = &owner->Transform();
    if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
        parent = &containers->GetContainer(ContainerEnum::Player, owner->ID());
    }
    _shieldedAreaView = ShieldedAreaView::Build(*parent);
    _shieldedAreaView->Setup(owner, Settings().Radius, ownerCollider);
    if (const auto zones = ServiceController::TryGet<ZoneManager>()) {
        zones->PlayerSpawn.Subscribe(this, &ShieldedAreaPower::OnPlayerSpawn);
        zones->PlayerDespawn.Subscribe(this, &ShieldedAreaPower::OnPlayerDespawn);
    }
    if (ViewConfig() && ViewConfig()->PreviewEnabled()) {
        _previewEffectView = PowerPreviewEffectView::Build(owner->Transform());
        _previewEffectView->Setup(*Character(), *this);
    }
    owner->Respawned.Subscribe(this, &ShieldedAreaPower::OnOwnerRespawned);
    ShieldedAreaHelpers::RegisterPower();
}

void ShieldedAreaPower::OnChargeComplete() {
    TypedPowerBase::OnChargeComplete();
    if (_previewEffectView) {
        _previewEffectView->Activate(PowerScaledRadius());
    }
}

void ShieldedAreaPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (isActive) {
        if (const Handle<IPlayer> owner = Owner(); owner && _shieldedAreaView) {
            // The position has to be set before Activate, because the view reads its centre when
            // it opens and hands it to the collision world.
            _shieldedAreaView->SetPosition(owner->Transform().Position());
        }
        GiveEveryPlayerAShieldCollider();
    }
    if (_shieldedAreaView) {
        _shieldedAreaView->Activate(isActive);
    }
}

void ShieldedAreaPower::GiveEveryPlayerAShieldCollider() {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    if (!zones) {
        return;
    }
    for (const Handle<Player>& player : zones->Players()) {
        if (player) {
            // Called for its side effect of creating a missing collider; players who have one, the
            // owner included, keep it.
            ShieldedAreaHelpers::GetShieldColliderForPlayer(*player);
        }
    }
}

void ShieldedAreaPower::OnPlayerSpawn(Handle<Player> player) {
    // A player who spawns while the power is idle needs nothing yet, since the next activation
    // covers everyone.
    if (IsActive() && player) {
        ShieldedAreaHelpers::GetShieldColliderForPlayer(*player);
    }
}

void ShieldedAreaPower::OnPlayerDespawn(Handle<Player> player) {
    if (player) {
        ShieldedAreaHelpers::TryDestroyColliderForPlayer(*player);
    }
}

void ShieldedAreaPower::OnOwnerRespawned() {
    const Handle<IPlayer> owner = Owner();
    if (owner && owner->IsLocalPlayer() && _shieldedAreaView) {
        // The exemption was given to one particular collider, so it is given again in case the
        // owner's collider was rebuilt after a despawn.
        _shieldedAreaView->DisablePlayerCollision(ShieldedAreaHelpers::GetShieldColliderForPlayer(*owner));
    }
}

void ShieldedAreaPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (const Handle<IPlayer> owner = Owner()) {
        owner->Respawned.Unsubscribe(this, &ShieldedAreaPower::OnOwnerRespawned);
    }
    if (const auto zones = ServiceController::TryGet<ZoneManager>()) {
        zones->PlayerSpawn.Unsubscribe(this, &ShieldedAreaPower::OnPlayerSpawn);
        zones->PlayerDespawn.Unsubscribe(this, &ShieldedAreaPower::OnPlayerDespawn);
    }
    if (_shieldedAreaView) {
        Destroy(_shieldedAreaView->Owner());
    }
    if (_previewEffectView) {
        Destroy(_previewEffectView->Owner());
    }
    ShieldedAreaHelpers::DeregisterPower();
    // Must follow DeregisterPower: the colliders are kept while the count is above zero, so this
    // power would otherwise still count itself and the last one would leave them behind.
    ShieldedAreaHelpers::TryDestroyAllPlayerColliders();
}

} // namespace Corvel
