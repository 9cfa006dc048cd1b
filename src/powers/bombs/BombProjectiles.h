#pragma once

#include "powers/throwables/BombProjectileBase.h"

#include <vector>

namespace Corvel {

class MeshRenderer;
class VfxSortingLayerController;

/// A bomb that counts down once it is down, then goes off over its radius for a moment.
class BombProjectile final : public BombProjectileBase {
public:
    static Ref<BombProjectile> Build(Node& parent);

    DeathReason GetDeathReason() const override { return DeathReason::bomb_power; }
    void SetExplosionDuration(float seconds) { _explosionDuration = seconds; }

protected:
    Task<> ExplodeRoutine(CancellationToken token) override;

private:
    float _explosionDuration = 0.5f;
};

/// A bomb whose blast goes on burning; its owner may tread on it unharmed while it counts down.
class FireBombProjectile final : public BombProjectileBase {
public:
    /// The offsets of the timer ring, full and empty.
    static constexpr float TimerEmptyValue = 0.28f;
    static constexpr float TimerFullValue = -5.f;

    static Ref<FireBombProjectile> Build(Node& parent);
    /// The ring's offset for the charge still to run, as a share of the delay.
    static float TimerOffset(float remaining, float delay);

    DeathReason GetDeathReason() const override { return DeathReason::fire_bomb_power; }
    void SetFireDuration(float duration, float delay);
    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;

protected:
    bool CanKillOwner() const override { return false; }
    Task<> ExplodeRoutine(CancellationToken token) override;

private:
    void ShowTimer(float offset);
    void Shrink();

    Handle<MeshRenderer> _timerRenderer;
    Handle<VfxSortingLayerController> _vfxSortingLayerController;
    float _fireDelay = 0.5f;
    float _fireDuration = 2.f;
    Tween _timer;
    Tween _shrinkBlast;
};

/// A bomb that blows up everyone near it, its owner too, and then rubs the paint of every other player off the
/// ground there, shields aside.
class PaintEraserBombProjectileView final : public BombProjectileBase {
public:
    static Ref<PaintEraserBombProjectileView> Build(Node& parent);

    DeathReason GetDeathReason() const override { return DeathReason::paint_eraser_bomb_power; }
    void SetExplosionRadius(float radius) override;
    void SetEraseDelay(float delay) { _eraseDelay = delay; }

protected:
    Task<> ExplodeRoutine(CancellationToken token) override;

private:
    void CutZone();

    float _eraseRadius = 1.f;
    float _eraseDelay = 0.5f;
    std::vector<Vector2> _buffer;
};

} // namespace Corvel
