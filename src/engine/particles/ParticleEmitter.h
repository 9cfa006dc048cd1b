#pragma once

#include "engine/object/Event.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/scene/Component.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Corvel {

class Sprite;

/// Whether an operation also reaches the emitters on the nodes below.
enum class ParticleReach { Self, WithChildren };

/// Plays a `ParticleEffect` at its node; `ParticleSystem` draws it in the world and `ParticleImage` on a canvas.
/// It steps early in the late update, so what other late updates do to its particles is drawn in the same frame.
/// Disabling it ends the effect, unless its particles are on their way to an attractor.
class ParticleEmitter : public Component {
    // What a frame of an emitter at rest reads, in the cache line that the component starts with.
    bool _isAlive = false;
    bool _isPaused = false;
    bool _isFirstDue = false;
    bool _isEndDue = false;
    bool _isFlyingUnseen = false;

public:
    /// A particle finishes when its life ends, which is also when it reaches the attractor. The first and the last are
    /// announced once for each play that is not cleared, even for one that is hidden or has no particles at all.
    Event<> FirstParticleFinished;
    Event<> AnyParticleFinished;
    Event<> LastParticleFinished;

    ~ParticleEmitter() override;

    /// Any field may be changed at any time.
    ParticleEffect& Effect() { return _simulation.Effect(); }
    const ParticleEffect& Effect() const { return _simulation.Effect(); }

    /// Resumes a paused effect and leaves a running loop alone; anything else emits from its beginning.
    void Play(ParticleReach reach = ParticleReach::WithChildren);
    void Pause(ParticleReach reach = ParticleReach::WithChildren);
    /// Ends the emission; live particles live out their time.
    void Stop(ParticleReach reach = ParticleReach::WithChildren);
    void StopAndClear(ParticleReach reach = ParticleReach::WithChildren);
    /// Removes the live particles; the emission goes on.
    void Clear(ParticleReach reach = ParticleReach::WithChildren);
    void Restart(ParticleReach reach = ParticleReach::WithChildren);
    /// Runs ahead at once.
    void Simulate(float seconds, ParticleReach reach = ParticleReach::WithChildren);
    /// Adds particles now, whether or not the effect is playing.
    void Emit(int count);
    void EmitAt(Vector3 worldPosition, int count);

    /// True until the last particle is gone, but not while paused.
    bool IsPlaying() const { return _isAlive && !_isPaused; }
    bool IsPaused() const { return _isAlive && _isPaused; }
    bool IsEmitting() const { return _simulation.IsEmitting(); }
    bool IsAlive(ParticleReach reach = ParticleReach::WithChildren) const;

    /// The live particles, to read and to rewrite in place.
    std::span<Particle> Particles() { return _simulation.Particles(); }
    int ParticleCount() const { return static_cast<int>(std::as_const(_simulation).Particles().size()); }

    /// Particles are drawn towards this node, and reach it as their life ends.
    void SetAttractor(Handle<Node> target);
    /// Particles are born at this node instead of the emitter's own.
    void SetOrigin(Handle<Node> source) { _origin = std::move(source); }
    /// Radians by which every particle is drawn turned, on top of its own rotation.
    void SetRoll(float radians) { _roll = radians; }

    /// `TriggerSubEmitter` has `emitter` add `count` particles at each live particle of this one.
    void AddSubEmitter(Handle<ParticleEmitter> emitter, int count);
    void TriggerSubEmitter(int index);

    // For drawing.
    const Ref<Sprite>& GetSprite() const;
    /// The node in whose space the particles lie; null for the world.
    const Node* SpaceNode() const;
    const ParticleSimulation& GetSimulation() const { return _simulation; }
    Vector3 ShownPosition(const Particle& particle) const;
    /// In the space of `SpaceNode`.
    Bounds ShownBounds() const;
    float Roll() const { return _roll; }

protected:
    static constexpr int LateUpdateOrder = -900;

    explicit ParticleEmitter(ParticleEffect effect);

    /// The node that stands for the world to particles that stay where they were born.
    virtual const Node* WorldNode() const { return nullptr; }
    /// Adds what this kind of emitter knows of its surroundings.
    virtual void Describe(ParticleFrame& /*frame*/) {}
    /// The seconds to simulate for a frame of this length.
    virtual float SecondsToSimulate(float frameSeconds) { return frameSeconds; }
    virtual void OnParticlesChanged() {}
    /// A step of no time left the particles as they were, though an attractor may have moved.
    virtual void OnParticlesHeld() { OnParticlesChanged(); }

    Vector3 ToSpace(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct SubEmitter {
        Handle<ParticleEmitter> emitter;
        int count = 1;
    };

    int UpdateOrder() const override { return LateUpdateOrder; }
    void OnLateUpdate() override { RunFrame(); }

    void PlaySelf();
    void RunFrame();
    void SleepWhileIdle();
    void RunFor(float seconds);
    ParticleFrame CurrentFrame();
    void FollowAttractor();
    /// The node's position in the space of `WorldNode`.
    Vector3 PlacedPosition() const;
    void Announce(int finished);
    void FlyOnUnseen();

    ParticleSimulation _simulation;
    Handle<Node> _attractor;
    Handle<Node> _origin;
    std::vector<SubEmitter> _subEmitters;
    mutable Ref<Sprite> _sprite;
    mutable std::string _spriteKey;

    /// The last `ShownBounds`, with what it was worked out from: an effect held out of sight is asked for it in every
    /// frame, and its particles stay as they were.
    struct KeptBounds {
        std::uint64_t revision = 0;
        std::optional<Vector3> attractor;
        Bounds bounds;
    };
    mutable std::optional<KeptBounds> _keptBounds;

    /// Kept, so that particles still arrive when the attractor is destroyed.
    std::optional<Vector3> _attractorPosition;
    std::optional<Vector3> _lastPosition;
    float _roll = 0.f;
};

} // namespace Corvel
