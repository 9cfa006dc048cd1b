#pragma once

#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/spawning/Spawnable.h"

#include <vector>

namespace Corvel {

class CircleCollider;
class Collider;
class IPlayer;
class MeshRenderer;
class PlayerVfxInstanceView;

/// A paint mine that the spawn system could place in place of a thrower: it arrives on a jump, lies armed with a
/// draining timer, kills an opponent that runs onto it and bursts for its owner. Nothing in the game places one yet,
/// and without an owner it ignores every contact.
class SpawnablePaintMine final : public Spawnable {
public:
    static constexpr float TimerEmptyValue = 0.28f;
    static constexpr float TimerFullValue = -5.f;

    Event<Handle<SpawnablePaintMine>> OnMineDespawned;

    static Ref<SpawnablePaintMine> Build(Node& parent);

    void SetOwner(const Handle<IPlayer>& owner) { _owner = owner; }
    void SetLifespan(float duration);
    /// Recolours its effects for the owner, tinted toward the colour.
    void SetColor(Color color);

    void OnSpawn(Vector3 position) override;
    /// A paused sequence that lands the mine at the target, `velocity` units a second, and arms it.
    Tween GetSpawnAnimation(Vector3 target, float velocity, float radius);
    void OnTimerUpdated(float deltaTime);
    void DoCollect() override;
    void Despawn();

    bool IsCollected() const { return _collected; }
    float TimerOffset() const { return _timerOffset; }
    void OnHeadEntered(const Handle<IPlayer>& player);

protected:
    void OnWake() override;

private:
    void OnTriggerEntered(const Handle<Collider>& other);
    void PlayHitAnimation();
    bool IsCloseToLocalView() const;
    void SetTimer(float fraction);

    Handle<Node> _airGroup;
    Handle<Node> _jumpContainer;
    Handle<Node> _groundGroup;
    Handle<Node> _groundMarker;
    Handle<Node> _hitGroup;
    Handle<Node> _splashContainer;
    Handle<Node> _timerGroup;
    Handle<MeshRenderer> _timerRenderer;
    Handle<CircleCollider> _collider;
    Handle<PlayerVfxInstanceView> _hitVfx;
    std::vector<Handle<MeshRenderer>> _tinted;
    Handle<IPlayer> _owner;
    bool _collected = false;
    float _totalLifespan = -1.f;
    float _lifespan = -1.f;
    float _timerOffset = TimerFullValue;
    int _life = 0;
};

} // namespace Corvel
