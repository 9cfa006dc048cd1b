#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/object/Event.h"

namespace Corvel {

class FollowTarget;
class IPlayer;
class Player;
class PowerKillerCollider;
class VfxSortingLayerController;

/// A cone of flame in front of its owner that follows its place and facing and kills what it touches; where it meets
/// a shield, the fire splashes along the shield's rim.
class FlameThrowerView final : public VandorBehaviour {
public:
    /// How long the flame's end plays before the cone is gone, in real time.
    static constexpr float EndSeconds = 0.5f;

    Event<Handle<IPlayer>> OnPlayerKilled;

    static Ref<FlameThrowerView> Build(Node& parent);

    /// `level` is the cone's length in world units.
    void Setup(const Handle<IPlayer>& owner, float level, bool smoothRotation, bool collideOnTrails);
    void SetActive(bool isActive);
    void SetConeActive(bool isActive);

    bool IsConeShown() const;
    float Length() const { return _targetRadius; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnKill(const Handle<IPlayer>& victim);
    void OwnerOnHidden(bool isHidden);
    void OwnerOnRespawned();
    void OwnerOnDied(const Handle<Player>& killed, const Handle<Player>& killer);
    void Unsubscribe();

    Handle<Node> graphics;
    Handle<FollowTarget> followTarget;
    Handle<Node> visual;
    Handle<PowerKillerCollider> killerCollider;
    Handle<Node> flameLoopEffect;
    Handle<Node> flameEndEffect;
    Handle<VfxSortingLayerController> _sortingLayerController;
    Handle<IPlayer> _owner;
    Handle<Player> _ownerDefaultPlayer;
    Tween _tween;
    bool _isActive = false;
    float _targetRadius = 1.f;
    Handle<Node> _shieldEffect;
    bool _canInteractWithShield = false;
};

} // namespace Corvel
