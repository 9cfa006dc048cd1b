#pragma once

#include "core/async/VandorBehaviour.h"
#include "gameplay/match/player/DeathReason.h"

namespace Corvel {

class CircleCollider;
class IPlayer;
class PowerKillerCollider;

/// A blow that lands once: its kill area is live for a single physics step at each `Show`, and its effect plays
/// where it fell.
class ImpactView final : public VandorBehaviour {
public:
    static Ref<ImpactView> Build(Node& parent);

    void Setup(const Handle<IPlayer>& owner, DeathReason deathReason, float radius, float vfxDuration);
    void Show(Vector3 position);
    void Hide();

protected:
    void OnFixedStep() override;
    void OnLateUpdate() override;

private:
    Handle<CircleCollider> _radiusCollider;
    Handle<PowerKillerCollider> _powerKillerCollider;
    Handle<Node> _vfx;
    bool _enableCollisionThisFrame = false;
    float _vfxDuration = 0.f;
    Tween _hideLater;
};

} // namespace Corvel
