/*
 * Fits the ring to its owner and passes on the rules by which it kills. Setup picks the base
 * radius, colours the effect, points the follower at the owner and ends in ApplyRadius, which
 * sizes the trigger, the node and the edge together. ApplyRadius relies on the owner, the reason
 * and the initial edge radius that Setup stores, so Setup comes first.
 */
#include "powers/shock/ShockFieldView.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/shock/ShockFieldPower.h"

#include <optional>

namespace Corvel {

void ShockFieldView::Setup(Handle<IPlayer> owner, const ShockFieldPower& power, CharacterClassType classType,
                           DeathReason reason) {
    _owner = std::move(owner);
    _reason = reason;
    _baseRadius = ShockFieldPower::IsSimplified() ? power.Settings().SimplifiedRadius : power.Settings().Radius;
    // Read before ApplyRadius overwrites it, so that later radius changes start from the
    // template's thickness and do not pile up.
    _initialEdgeRadius = _collider ? _collider->EdgeRadius() : 0.f;
    if (_particle && _owner) {
        const CharacterClass* characterClass = CharactersUtils::GetCharacterClass(classType);
        const std::optional<Color> classColor =
            characterClass ? std::optional<Color>(characterClass->Color) : std::nullopt;
        _particle->ApplyVfxColors(_owner->VfxColorProvider(), classColor);
    }
    // Hidden, and shown, by its power, through the field that opens and closes it.
    if (_followTarget && _owner) {
        _followTarget->SetTarget(_owner->Transform());
    }
    ApplyRadius(_baseRadius * (_owner ? _owner->CurrentScale() : 1.f));
}

void ShockFieldView::ApplyRadius(float radius) {
    PowerKillerCollider::Setup(_owner, _reason, radius);
    PowerKillerCollider::Setup(_owner, _reason, /*collideOnTrails=*/true, /*checkOverlapBeforeTakingZone=*/true,
                               /*killOwner=*/false, /*isTakingTerritory=*/true, /*safeZoneOnKill=*/true,
                               /*connectorOnKill=*/false, {});
    // The template's ring has radius 0.5, so the scale is the diameter: a radius of 1.5 gives a
    // scale of 3, and 0.5 times 3 is 1.5 again. The edge below gets the same factor, from 0.04 to
    // 0.12.
    Owner().SetLocalScale(Vector3(2.f * radius));
    if (_collider) {
        _collider->SetEdgeRadius(_initialEdgeRadius * 2.f * radius);
    }
}

} // namespace Corvel
