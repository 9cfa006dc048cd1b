#pragma once

#include "characters/CharactersUtils.h"
#include "powers/core/PowerKillerCollider.h"

namespace Corvel {

class CustomCircleTrigger;
class EdgeCollider;
class FollowTarget;
class PlayerVfxInstanceView;
class ShockFieldPower;

/// The electric ring of the shock field: it rides on its owner and is itself the killer, so that a hidden ring kills
/// nobody.
class ShockFieldView final : public PowerKillerCollider {
public:
    /// A crackling ring of radius 0.5, scaled to the field.
    static Ref<ShockFieldView> Build(Node& parent);

    void Setup(Handle<IPlayer> owner, const ShockFieldPower& power, CharacterClassType classType, DeathReason reason);
    void ApplyRadius(float radius);
    float BaseRadius() const { return _baseRadius; }

private:
    Handle<EdgeCollider> _collider;
    Handle<CustomCircleTrigger> _customCollider;
    Handle<PlayerVfxInstanceView> _particle;
    Handle<FollowTarget> _followTarget;
    Handle<IPlayer> _owner;
    float _baseRadius = 0.f;
    DeathReason _reason = DeathReason::none;
    float _initialEdgeRadius = 0.f;
};

} // namespace Corvel
