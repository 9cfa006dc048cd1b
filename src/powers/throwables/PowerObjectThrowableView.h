#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Corvel {

class IPlayer;
class PlayerVfxInstanceView;

/// Something a power throws: it flies from its owner on an arc, lands, and lies there until it is despawned.
class PowerObjectThrowableView : public VandorBehaviour {
public:
    Event<Handle<PowerObjectThrowableView>> OnProjectileDespawned;

    /// `Owner()` is the node, as on any component.
    virtual Handle<IPlayer> OwnerPlayer() const { return _owner; }
    /// Ready to fly from `startPosition` for that long.
    virtual void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration);
    /// Flies to `endPosition` on an arc of that height, and calls `onComplete` on landing.
    void Throw(Vector3 endPosition, float jumpHeight, float duration, std::function<void()> onComplete);
    virtual void OnImpact();
    /// Tells the thrower that it is done with.
    virtual void Despawn();
    /// Every frame of its power while that is active.
    virtual void OnPowerUpdate(float /*deltaTime*/) {}

    bool HasLanded() const;

protected:
    /// The parts of the template.
    struct Parts {
        Handle<Node> AirGroup;
        Handle<Node> GroundGroup;
        /// Raised along the arc; may be empty.
        Handle<Node> JumpContainer{};
        std::vector<Handle<PlayerVfxInstanceView>> VfxInstanceViews{};
    };

    void Bind(Parts parts);

    Handle<Node> _airGroup;
    Handle<Node> _jumpContainer;
    /// The height over the flight, from 0 to 1.
    AnimationCurve _jumpAnimationCurve;
    Handle<Node> _groundGroup;
    bool _punchScaleOnImpact = true;
    std::vector<Handle<PlayerVfxInstanceView>> _vfxInstanceViews;
    Handle<IPlayer> _owner;

private:
    Tween _flight;
    Tween _arc;
    Tween _punch;
};

} // namespace Corvel
