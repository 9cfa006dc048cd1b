#pragma once

#include "core/async/AsyncWatcher.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "gameplay/match/player/DeathReason.h"
#include "powers/core/IDefusable.h"
#include "powers/throwables/PowerObjectThrowableView.h"

namespace Corvel {

class CircleCollider;
class PowerKillerCollider;

/// What every thrown bomb shares: once down, it kills whoever runs onto it; it charges for a while and then goes off
/// over its explosion area, each kind in its own way; an opponent's power can defuse it.
class BombProjectileBase : public PowerObjectThrowableView, public IDefusable {
public:
    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;
    void OnImpact() override;
    void Despawn() override;

    Handle<IPlayer> OwnerPlayer() const override { return PowerObjectThrowableView::OwnerPlayer(); }
    void Defuse() override;

    /// The charge lasts that long.
    virtual void SetExplosionDelay(float delay);
    virtual void SetExplosionRadius(float radius);
    virtual DeathReason GetDeathReason() const = 0;

    float ExplosionDelay() const { return _explosionDelay; }
    bool IsCharging() const { return _explosionWatcher.IsInitialized() && !_explosionWatcher.Token().IsCancelled(); }

protected:
    /// Its own bomb can kill the owner who walks onto it.
    virtual bool CanKillOwner() const { return true; }
    /// The charge and the blast of one kind of bomb; cancelled when it is despawned.
    virtual Task<> ExplodeRoutine(CancellationToken token) = 0;
    /// A bomb destroyed where it lies, with the pool of a power that went, ends its charge and blast there.
    void OnRelease() override;

    /// The parts that every bomb's template gives it.
    struct BombParts {
        Handle<Node> ChargeIndicator;
        Handle<PowerKillerCollider> GroundKillCollider;
        Handle<Node> ExplosionGroup;
        Handle<Node> ExplosionVfx;
        Handle<Node> BombTransform;
        Handle<PowerKillerCollider> KillerCollider;
        Handle<CircleCollider> CircleCollider;
    };

    void BindBomb(BombParts parts);
    /// The charge is over: the bomb's body shows, the ground part goes with its contact, and the blast kills.
    void BeginBlast();
    /// The look that the kinds of bomb share, built under `root` and bound to `bomb`: a ball of `body` that flies,
    /// lies and charges, and a blast of `blast`. Its ball is the bomb's body.
    static void BuildStandardParts(BombProjectileBase& bomb, Node& root, Color body, Color blast);

    Handle<Node> _chargeIndicator;
    Handle<PowerKillerCollider> _groundKillCollider;
    Handle<Node> _explosionGroup;
    Handle<Node> _explosionVfx;
    Handle<Node> _bombTransform;
    Handle<PowerKillerCollider> _killerCollider;
    Handle<CircleCollider> _circleCollider;
    float _explosionDelay = 1.f;

private:
    void OnGroundKill(const Handle<IPlayer>& victim);
    void StopExplosion();

    AsyncWatcher _explosionWatcher;
    Task<> _explosion;
    Tween _shrink;
};

} // namespace Corvel
