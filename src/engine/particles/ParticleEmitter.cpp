/*
 * Drives a particle simulation from its node: a frame's time becomes short steps, and what they
 * leave behind settles whether the emitter is alive, which events are raised and what happens to
 * the node. Public calls fan out over the emitters below and change a few shared flags, from which
 * the late update is put to sleep or woken. A play starts the simulation before anything is
 * stepped. An attracted one-shot effect on a disabled emitter is stepped by a scheduler poll
 * instead of the late update.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/art/Art.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleQuad.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

/// Running ahead is cut into steps of this length, so that it looks like ordinary play.
constexpr float LongestStep = 1.f / 20.f;

// Goes down through nodes without an emitter too, so a gap in the chain does not cut off those
// below it.
template <class Emitter, class Visit>
void VisitBelow(const Node& node, const Visit& visit) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Ref<Node> child = node.Child(i);
        if (const Handle<Emitter> emitter = child->Get<Emitter>()) {
            visit(*emitter);
        }
        VisitBelow<Emitter>(*child, visit);
    }
}

template <class Emitter, class Visit>
void ForEachEmitter(Emitter& emitter, ParticleReach reach, const Visit& visit) {
    visit(emitter);
    // The visit may raise events whose listeners destroy the emitter, and then its node is no
    // longer walked.
    if (reach == ParticleReach::WithChildren && !emitter.IsDestroyed()) {
        VisitBelow<ParticleEmitter>(emitter.Owner(), visit);
    }
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleEffect effect) {
    Effect() = std::move(effect);
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::Play(ParticleReach reach) {
    ForEachEmitter(*this, reach, [](ParticleEmitter& emitter) { emitter.PlaySelf(); });
}

void ParticleEmitter::Pause(ParticleReach reach) {
    ForEachEmitter(*this, reach, [](ParticleEmitter& emitter) {
        emitter._isPaused = emitter._isAlive;
        emitter.SleepWhileIdle();
    });
}

// An emitter that is not alive emits nothing and has no particles, and the rest of what these set is only read while
// it is alive: they leave it alone. Views stop and clear their effects whenever they hide, and mostly find them so.

void ParticleEmitter::Stop(ParticleReach reach) {
    ForEachEmitter(*this, reach, [](ParticleEmitter& emitter) {
        if (!emitter._isAlive) {
            return;
        }
        emitter._simulation.StopEmitting();
        // A paused effect goes on again, or its live particles would stay frozen and never live
        // out their time.
        emitter._isPaused = false;
        emitter.SleepWhileIdle();
    });
}

void ParticleEmitter::StopAndClear(ParticleReach reach) {
    // The order matters: clearing takes an emitter for alive as long as it emits, so emission has
    // to end first.
    Stop(reach);
    Clear(reach);
}

void ParticleEmitter::Clear(ParticleReach reach) {
    ForEachEmitter(*this, reach, [](ParticleEmitter& emitter) {
        if (!emitter._isAlive) {
            return;
        }
        emitter._simulation.Clear();
        emitter._isAlive = emitter.IsEmitting();
        emitter.SleepWhileIdle();
        emitter.OnParticlesChanged();
    });
}

void ParticleEmitter::Restart(ParticleReach reach) {
    StopAndClear(reach);
    Play(reach);
}

void ParticleEmitter::Simulate(float seconds, ParticleReach reach) {
    ForEachEmitter(*this, reach, [seconds](ParticleEmitter& emitter) { emitter.RunFor(seconds); });
}

void ParticleEmitter::Emit(int count) {
    EmitAt((_origin ? *_origin : Owner()).Position(), count);
}

void ParticleEmitter::EmitAt(Vector3 worldPosition, int count) {
    if (!IsActiveAndEnabled() || count <= 0) {
        return;
    }
    ParticleFrame frame = CurrentFrame();
    // Replaces the place of birth alone, even one set by an origin; the emitter's axes stay.
    frame.emitter[3] = Vector4(ToSpace(worldPosition), 1.f);
    _simulation.Emit(count, frame);
    // An emitter at rest begins a new round of announcements and gets its updates back. One that
    // is already alive keeps its state, a pause included.
    if (!std::exchange(_isAlive, true)) {
        _isFirstDue = true;
        _isPaused = false;
        SleepWhileIdle();
    }
    OnParticlesChanged();
}

bool ParticleEmitter::IsAlive(ParticleReach reach) const {
    bool alive = false;
    ForEachEmitter(*this, reach, [&alive](const ParticleEmitter& emitter) { alive = alive || emitter._isAlive; });
    return alive;
}

void ParticleEmitter::SetAttractor(Handle<Node> target) {
    _attractor = std::move(target);
    // Forgets the former target's place, so that setting a null target ends the pull.
    _attractorPosition.reset();
}

void ParticleEmitter::AddSubEmitter(Handle<ParticleEmitter> emitter, int count) {
    _subEmitters.push_back({std::move(emitter), count});
}

void ParticleEmitter::TriggerSubEmitter(int index) {
    // An index out of range throws.
    const SubEmitter& sub = _subEmitters.at(index);
    // Emitting into itself would add to the very particles that the loop below walks.
    if (!sub.emitter || sub.emitter == this) {
        return;
    }
    const Node* space = SpaceNode();
    for (const Particle& particle : std::as_const(_simulation).Particles()) {
        const Vector3 position = ShownPosition(particle);
        // Goes by way of the world, since the other emitter may keep its particles in a different
        // space.
        sub.emitter->EmitAt(space ? space->TransformPoint(position) : position, sub.count);
    }
}

const Ref<Sprite>& ParticleEmitter::GetSprite() const {
    if (_spriteKey != Effect().sprite) {
        _spriteKey = Effect().sprite;
        _sprite = Art::Get(_spriteKey);
    }
    return _sprite;
}

const Node* ParticleEmitter::SpaceNode() const {
    return Effect().space == ParticleSpace::Local ? &Owner() : WorldNode();
}

Vector3 ParticleEmitter::ShownPosition(const Particle& particle) const {
    return _attractorPosition ? _simulation.AttractedPosition(particle, *_attractorPosition) : particle.position;
}

Bounds ParticleEmitter::ShownBounds() const {
    if (!_keptBounds || _keptBounds->revision != _simulation.Revision() ||
        _keptBounds->attractor != _attractorPosition) {
        _keptBounds =
            KeptBounds{_simulation.Revision(), _attractorPosition, _simulation.ShownBounds(_attractorPosition)};
    }
    return _keptBounds->bounds;
}

Vector3 ParticleEmitter::ToSpace(Vector3 world) const {
    const Node* space = SpaceNode();
    return space ? space->InverseTransformPoint(world) : world;
}

void ParticleEmitter::OnEnable() {
    // Checked now, not when it is first drawn, so that a run without a display also finds a wrong key.
    if (_spriteKey != Effect().sprite && !Art::Has(Effect().sprite)) {
        Log::Error("The particle effect of " + Owner().Path() + " has no sprite '" + Effect().sprite + "'.");
    }
    // One that is still alive was flying on unseen, and starting it again would cut that flight
    // short.
    if (Effect().playOnEnable && !_isAlive) {
        PlaySelf();
    }
}

void ParticleEmitter::OnDisable() {
    // An ending that still waits for the emitters below is dropped.
    _isEndDue = false;
    if (_isAlive && _attractor && !Effect().loop) {
        FlyOnUnseen();
    } else {
        StopAndClear(ParticleReach::Self);
    }
}

void ParticleEmitter::PlaySelf() {
    // The pause is lifted in any case, but only an emitter that is also alive resumes.
    const bool resumes = std::exchange(_isPaused, false) && _isAlive;
    // A disabled emitter may play only what would also outlast being disabled: a one-shot effect
    // with an attractor.
    const bool canRun = IsActiveAndEnabled() || (_attractor && !Effect().loop);
    if (resumes || !canRun || (Effect().loop && IsEmitting())) {
        return;
    }
    _simulation.Start(Random::Cosmetic().NextBits());
    // Where the last play left off must not count as distance travelled in this one.
    _lastPosition.reset();
    _isAlive = true;
    _isFirstDue = true;
    _isEndDue = false;
    SleepWhileIdle();
    if (!IsActiveAndEnabled()) {
        FlyOnUnseen();
    } else if (Effect().loop && Effect().prewarm) {
        // The longest lifetime is enough to fill the loop: with lifetimes of 1 to 3 seconds it
        // runs 3 seconds ahead.
        RunFor(Effect().lifetime.Max());
    }
}

void ParticleEmitter::RunFrame() {
    const ParticleEffect& effect = std::as_const(*this).Effect();
    if (IsPlaying()) {
        const float frameSeconds = effect.unscaledTime ? Time::UnscaledDelta() : Time::Delta();
        RunFor(SecondsToSimulate(frameSeconds * effect.simulationSpeed));
    }
    // Asks the emitters below as well, so the node is not switched off or destroyed under effects
    // that still run there. A listener may already have destroyed this one.
    if (!_isEndDue || IsDestroyed() || IsAlive()) {
        SleepWhileIdle();
        return;
    }
    // Cleared before the node is touched, so that the ending is carried out once.
    _isEndDue = false;
    SleepWhileIdle();
    if (effect.whenEnded == ParticleEnd::Destroy) {
        Destroy(Owner());
    } else {
        Owner().SetActive(false);
    }
}

void ParticleEmitter::RunFor(float seconds) {
    if (!_isAlive) {
        return;
    }
    // Without particles even a run of no time goes on to the end, where an emitter that has also
    // stopped emitting is found to have ended.
    if (seconds <= 0.f && ParticleCount() > 0) {
        // Held, as one paused out of sight is in every frame: nothing is born, moves or dies. Only what it measures
        // from when it goes on is kept up.
        FollowAttractor();
        _lastPosition = PlacedPosition();
        OnParticlesHeld();
        Announce(0);
        return;
    }
    ParticleFrame frame = CurrentFrame();
    const Vector3 position = PlacedPosition();
    const Vector3 moved = position - std::exchange(_lastPosition, position).value_or(position);
    frame.distance = Magnitude(moved);
    // Local particles are carried along by their node, so only those in world space are told of
    // the movement.
    frame.travel = std::as_const(*this).Effect().space == ParticleSpace::World ? moved : Vector3{};

    int finished = 0;
    // A run of 0.12 seconds takes steps of 0.05, 0.05 and 0.02.
    for (float left = seconds; left > 0.f; left -= LongestStep) {
        finished += _simulation.Step(std::min(left, LongestStep), frame);
        // The first step takes the whole movement; left in place, it would count again in each
        // further step.
        frame.distance = 0.f;
        frame.travel = {};
    }
    OnParticlesChanged();
    Announce(finished);
}

ParticleFrame ParticleEmitter::CurrentFrame() {
    ParticleFrame frame;
    // In the emitter's own space the frame keeps its default matrix. Otherwise the node's matrix
    // is expressed in the space of the particles.
    if (const Node* space = SpaceNode(); space != &Owner()) {
        frame.emitter = space ? IntoSpaceOf(*space, Owner().WorldMatrix()) : Owner().WorldMatrix();
    }
    if (_origin) {
        frame.emitter[3] = Vector4(ToSpace(_origin->Position()), 1.f);
    }
    FollowAttractor();
    Describe(frame);
    return frame;
}

void ParticleEmitter::FollowAttractor() {
    if (_attractor) {
        _attractorPosition = ToSpace(_attractor->Position());
    }
}

Vector3 ParticleEmitter::PlacedPosition() const {
    // Measured against the world even for local particles, because in its own space the node never
    // moves and no distance would show.
    const Node* world = WorldNode();
    return world ? world->InverseTransformPoint(Owner().Position()) : Owner().Position();
}

void ParticleEmitter::Announce(int finished) {
    // The state is settled first, since a listener may play the effect again.
    const bool hasEnded = !IsEmitting() && ParticleCount() == 0;
    // The flag is taken only once something has finished or the play has ended, so it stays set
    // through the frames before. A play without particles thus announces its first along with its
    // last.
    const bool isFirst = (finished > 0 || hasEnded) && std::exchange(_isFirstDue, false);
    _isAlive = !hasEnded;
    _isEndDue = hasEnded && std::as_const(*this).Effect().whenEnded != ParticleEnd::Stay;
    SleepWhileIdle();

    // Holds the emitter until the last event is raised, whatever the listeners let go of.
    const Ref<ParticleEmitter> pinned = this;
    if (isFirst) {
        Log::Guard([this] { FirstParticleFinished.Raise(); });
    }
    for (int i = 0; i < finished; ++i) {
        Log::Guard([this] { AnyParticleFinished.Raise(); });
    }
    if (hasEnded) {
        Log::Guard([this] { LastParticleFinished.Raise(); });
    }
}

// Most emitters of a crowded arena wait for their next play: they are off the late update until then.
void ParticleEmitter::SleepWhileIdle() {
    // A due ending keeps it awake though nothing plays, since the late update has to carry that
    // ending out once the emitters below are done.
    ComponentLoop::SetAsleep(*this, Phase::LateUpdate, !IsPlaying() && !_isEndDue);
}

/// Game logic waits for the arrivals, so a flight goes on even though its component gets no more updates.
void ParticleEmitter::FlyOnUnseen() {
    // One poll at a time: with two, each frame would be stepped twice.
    if (std::exchange(_isFlyingUnseen, true)) {
        return;
    }
    // Captures a handle, as the emitter may be gone before the poll is; returning true ends the
    // poll.
    Scheduler::Poll(Phase::LateUpdate, [handle = Handle<ParticleEmitter>(this)] {
        const Ref<ParticleEmitter> self = handle;
        if (!self) {
            return true;
        }
        // Once enabled again, the emitter is stepped by its own late update, and a step here would
        // double its speed.
        if (!self->IsActiveAndEnabled()) {
            self->RunFrame();
        }
        // Tested afresh, because the frame may have ended the flight and its listeners may have
        // destroyed or enabled the emitter. Clearing the flag lets a later disabling start a new
        // poll.
        self->_isFlyingUnseen = self && self->_isAlive && !self->IsActiveAndEnabled();
        return !self->_isFlyingUnseen;
    });
}

} // namespace Corvel
