#pragma once

#include "powers/core/IDefusable.h"
#include "powers/throwables/PowerObjectThrowableView.h"

namespace Corvel {

class CircleCollider;
class Collider;
class CustomCircleTrigger;
class MeshRenderer;
class VfxSortingLayerController;
struct TriggerContact;

/// A paint mine on the ground: an opponent that runs onto it dies, and its owner bursts it into territory. It lies
/// there for as long as its power runs, and shows how long it has left.
class PaintMineProjectile final : public PowerObjectThrowableView, public IDefusable {
public:
    // The horizontal offsets of the timer ring's texture, full and empty.
    static constexpr float TimerEmptyValue = 0.28f;
    static constexpr float TimerFullValue = -5.f;

    Event<Handle<PaintMineProjectile>> OnCollected;

    static Ref<PaintMineProjectile> Build(Node& parent);

    void Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) override;
    void OnImpact() override;
    void Despawn() override;
    void OnPowerUpdate(float deltaTime) override;

    Handle<IPlayer> OwnerPlayer() const override { return PowerObjectThrowableView::OwnerPlayer(); }
    /// Harmless: it neither paints nor kills.
    void Defuse() override;

    void SetLifespan(float duration);
    void SetRadius(float radius) { _paintRadius = radius; }
    bool IsCollected() const { return _collected; }
    bool IsArmed() const;
    /// The timer ring's texture offset: `TimerFullValue` when full, `TimerEmptyValue` when empty.
    float TimerOffset() const { return _timerOffset; }

    /// What a head's contact does, from either collision world.
    void OnHeadEntered(const Handle<IPlayer>& player);

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void OnTriggerEntered(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);
    void DoCollect();
    void PlayHitAnimation();
    bool IsCloseToLocalView() const;
    void SetTimer(float fraction);
    void SetCollidersEnabled(bool enabled);

    Handle<Node> _hitGroup;
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customTrigger;
    Handle<Node> _timerGroup;
    Handle<MeshRenderer> _timerRenderer;
    Handle<VfxSortingLayerController> _sortingLayerController;
    Handle<PlayerVfxInstanceView> _hitVfx;
    bool _collected = false;
    bool _usesCustomTrigger = false;
    float _totalLifespan = -1.f;
    float _lifespan = -1.f;
    float _paintRadius = 0.f;
    float _timerOffset = TimerFullValue;
    /// Counts its lives out of the pool, so that a late call of an earlier life leaves this one alone.
    int _life = 0;
    /// Take the owner's colour.
    std::vector<Handle<MeshRenderer>> _tintedRenderers;
};

} // namespace Corvel
