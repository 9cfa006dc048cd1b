/*
 * Turns raw collision contacts into enter and exit reports about players, listening to either the
 * custom collision controller or the physics trigger. Both sources end in OnPlayerEntered and
 * OnPlayerExited, which keep _playersInZone and call the callbacks given to Setup. Closing or
 * destroying the field empties the list through CleanupPlayersInZone, so a player that was
 * reported in is also reported out.
 */
#include "powers/fields/PowerFieldCollider.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/shield/ShieldedAreaHelpers.h"

#include <algorithm>

namespace Corvel {

namespace {

// The collider may sit on a child node, so the player is looked for up the hierarchy. Without one
// the handle is null, which both report methods ignore.
Handle<Player> PlayerOf(const Handle<Collider>& collider) {
    return collider ? collider->Owner().GetInParent<Player>(Search::IncludeInactive) : Handle<Player>{};
}

} // namespace

// Both shapes get the same radius, so the reach does not depend on which path is in use. With the
// default of 1, the node's scale is the reach in its parent's units: scale 10 gives radius 10.
PowerFieldCollider& PowerFieldCollider::AddTo(Node& node, float radius) {
    node.GetOrAdd<PhysicsBody>().Type = BodyType::Kinematic;
    auto& circle = node.Add<CircleCollider>();
    circle.SetRadius(radius);
    circle.SetTrigger(true);
    auto& custom = node.Add<CustomCircleTrigger>();
    custom.Radius = radius;
    custom.MaskBits = CollisionCategory::Head;
    auto& field = node.Add<PowerFieldCollider>();
    field._collider = circle;
    field._customTrigger = custom;
    return field;
}

void PowerFieldCollider::Setup(Handle<IPlayer> owner, Callback entered, Callback exited) {
    _owner = std::move(owner);
    _onPlayerEnteredZone = std::move(entered);
    _onPlayerExitedZone = std::move(exited);
}

// Compares IDs, since the two handles have different types. Without an owner nobody counts as one.
bool PowerFieldCollider::IsOwner(const Handle<Player>& player) const {
    return player && _owner && player->ID() == _owner->ID();
}

void PowerFieldCollider::OnEnable() {
    // One path is chosen, not both, or a single crossing would be reported twice.
    if (CustomCollisionController::GetInstance() && _customTrigger) {
        _customTrigger->Entered.Subscribe(this, &PowerFieldCollider::OnCustomEntered);
        _customTrigger->Exited.Subscribe(this, &PowerFieldCollider::OnCustomExited);
    } else if (_collider) {
        _collider->TriggerEntered.Subscribe(this, &PowerFieldCollider::OnTriggerEntered);
        _collider->TriggerExited.Subscribe(this, &PowerFieldCollider::OnTriggerExited);
    }
}

// Unsubscribes from both paths, because the controller may have come or gone since OnEnable made
// its choice.
void PowerFieldCollider::OnDisable() {
    if (_customTrigger) {
        _customTrigger->Entered.UnsubscribeAll(this);
        _customTrigger->Exited.UnsubscribeAll(this);
    }
    if (_collider) {
        _collider->TriggerEntered.UnsubscribeAll(this);
        _collider->TriggerExited.UnsubscribeAll(this);
    }
}

void PowerFieldCollider::OnDestroy() {
    CleanupPlayersInZone();
}

void PowerFieldCollider::OnTriggerEntered(const Handle<Collider>& other) {
    OnPlayerEntered(PlayerOf(other));
}

void PowerFieldCollider::OnTriggerExited(const Handle<Collider>& other) {
    OnPlayerExited(PlayerOf(other));
}

void PowerFieldCollider::OnCustomEntered(const TriggerContact& contact) {
    OnPlayerEntered(contact.Player);
}

void PowerFieldCollider::OnCustomExited(const TriggerContact& contact) {
    OnPlayerExited(contact.Player);
}

// A player turned away here is not remembered: it needs a new contact to be let in, for instance
// after its shield ends.
void PowerFieldCollider::OnPlayerEntered(const Handle<Player>& player) {
    if (!player || player->IsDead() || std::ranges::find(_playersInZone, player) != _playersInZone.end()) {
        return;
    }
    // A shield of another player keeps the one inside it out of this field's reach.
    if (_owner && ShieldedAreaHelpers::IsProtectedByShieldedArea(player->Transform().Position(), *_owner)) {
        return;
    }
    // Listed before the callback runs, so a callback that reads PlayersInZone finds the newcomer
    // there.
    _playersInZone.push_back(player);
    if (_onPlayerEnteredZone) {
        _onPlayerEnteredZone(player, IsOwner(player));
    }
}

void PowerFieldCollider::OnPlayerExited(const Handle<Player>& player) {
    if (!player) {
        return;
    }
    // Also for one that a shield kept off the list: its leaving is reported all the same.
    std::erase(_playersInZone, player);
    if (_onPlayerExitedZone) {
        _onPlayerExitedZone(player, IsOwner(player));
    }
}

void PowerFieldCollider::CleanupPlayersInZone() {
    // The list is swapped out first: callbacks can change it without disturbing this loop, and a
    // second cleanup reports nobody twice.
    const std::vector<Handle<Player>> inside = std::exchange(_playersInZone, {});
    for (const Handle<Player>& player : inside) {
        if (_onPlayerExitedZone) {
            // A player that no longer exists is still reported, as a null handle and not as the
            // owner, so callbacks have to check the handle.
            _onPlayerExitedZone(player, player && IsOwner(player));
        }
    }
}

} // namespace Corvel
