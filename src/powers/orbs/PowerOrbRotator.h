#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/data/Fields.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/DeathReason.h"

#include <vector>

namespace Corvel {

class CircleCollider;
class CustomCircleTrigger;
class IPlayer;
class PowerKillerCollider;
class VfxSortingLayerController;

/// One orb of a ring: it kills the opponents it touches while its contact is on.
class PowerOrbView final : public VandorBehaviour {
public:
    /// A ball of fire.
    static Ref<PowerOrbView> BuildFireOrb(Node& parent);

    void Setup(const Handle<IPlayer>& owner, DeathReason reason);
    void ToggleCollisions(bool isActive);
    bool CollisionsOn() const;

private:
    Handle<PowerKillerCollider> _powerKillerCollider;
    Handle<CircleCollider> _circleCollider2D;
    Handle<CustomCircleTrigger> _customTrigger;
    Handle<VfxSortingLayerController> _sortingLayerController;
    Handle<IPlayer> _owner;
};

struct PowerOrbRotatorViewConfig {
    Template<PowerOrbView> OrbPrefab = PowerOrbView::BuildFireOrb;
    int OrbAmount = 4;
    /// How far the orbs turn from the owner, in world units.
    float CircleRadius = 3.5f;
    float OpeningDuration = 0.4f;
    float ClosingDuration = 0.3f;
    /// The spin at the start of the opening, against the normal one.
    float OpeningRotationMulti = 3.f;

    CORVEL_FIELDS(OrbAmount, CircleRadius, OpeningDuration, ClosingDuration, OpeningRotationMulti)
};

/// A ring of killing orbs round a player: they grow out and spin fast at first, then at their speed, and shrink away,
/// harmless, still spinning, when the ring closes.
class PowerOrbRotator final : public Object {
public:
    void Setup(const Handle<IPlayer>& owner, const PowerOrbRotatorViewConfig& viewConfig, float rotationSpeed);
    void Activate(bool isActive);
    /// Spins, once a frame while the power is on.
    void PowerUpdate(float delta);
    void Dispose();

    const std::vector<Handle<PowerOrbView>>& Orbs() const { return _orbs; }
    const Handle<Node>& Centre() const { return _parent; }

private:
    /// Grows the orbs out, spinning fast at first.
    void Open();
    /// Shrinks the orbs away, harmless, and hides the ring once they are gone.
    void Close();
    void Spin(float delta);

    Handle<IPlayer> _owner;
    PowerOrbRotatorViewConfig _viewConfig;
    float _rotationSpeed = 0.f;
    float _rotationMulti = 1.f;
    std::vector<Handle<PowerOrbView>> _orbs;
    Handle<Node> _parent;
    Tween _multiTween;
    Tween _centreTween;
    Tween _closing;
    Tween _hide;
};

} // namespace Corvel
