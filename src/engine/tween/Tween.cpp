/*
 * Creates tracks, registers them with TweenRunner and steers them through a handle. The factories
 * here end in Launch; settings and controls go through With, which skips an empty or killed track,
 * and operations meant for one kind of track go through As. The members can be const because they
 * change the shared track, so copies of a handle steer the same tween.
 */
#include "engine/tween/Tween.h"

#include "engine/async/Waits.h"
#include "engine/scene/Node.h"
#include "engine/tween/SequenceTrack.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValueTrack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Corvel {
namespace {

// Carries a callback as the completion of a default track, so that a sequence can place it in time
// like any other child.
std::shared_ptr<TweenTrack> CallTrack(const Object* owner, Action call) {
    auto track = std::make_shared<TweenTrack>();
    track->calls.complete = {owner, std::move(call)};
    return track;
}

// Takes the handle by value, so the waiting coroutine keeps its own hold on the track whatever the
// caller does with theirs.
Task<> WaitForEnd(Tween tween, CancellationToken token) {
    // Completion is tested as well as life, because a tween with AutoKill off stays active after
    // it completes.
    const auto hasEnded = [tween] { return !tween.IsActive() || tween.IsComplete(); };
    if (hasEnded()) {
        co_return;
    }
    try {
        co_await Wait::Until(hasEnded, token);
    } catch (const OperationCancelled&) {
        // Kills without completing, then passes the cancellation on to whoever awaits.
        tween.Kill();
        throw;
    }
}

} // namespace

template <class Change>
Tween Tween::With(Change change) const {
    // A copy, since a callback that this sets off may assign to the handle.
    const Tween self = *this;
    if (self._track && !self._track->IsKilled()) {
        change(*self._track);
    }
    return self;
}

// Null for an empty or dead handle, so callers skip their work quietly; a live track of the wrong
// kind throws, as when Append is called on a plain tween.
template <class Track>
Track* Tween::As() const {
    if (!IsActive()) {
        return nullptr;
    }
    auto* track = dynamic_cast<Track*>(_track.get());
    return track ? track : throw std::logic_error("This kind of tween does not support the operation.");
}

Tween Tween::Launch(std::shared_ptr<TweenTrack> track, const Object* subject) {
    if (subject) {
        // The subject is also the default target. Both are set before Add; once the runner holds
        // the track, keys are changed through SetKey.
        track->settings.subject = Handle<const Object>(subject);
        track->settings.target = *subject;
    }
    TweenRunner::Add(track);
    return Tween(std::move(track));
}

Tween Tween::Animate(const Object* subject, TweenProperty property, TweenValue to, float seconds, TweenBlend blend) {
    return Launch(std::make_shared<ValueTrack>(std::move(property), to, seconds, blend), subject);
}

Tween Tween::Progress(const Object* owner, float seconds, std::function<void(float)> set) {
    return Value(owner, 0.f, 1.f, seconds, std::move(set));
}

Tween Tween::Count(const Object* owner, std::int64_t from, std::int64_t to, float seconds,
                   std::function<void(std::int64_t)> set) {
    return Progress(owner, seconds, [from, to, set = std::move(set)](float share) {
        set(std::llround(std::lerp(static_cast<long double>(from), static_cast<long double>(to), share)));
    });
}

Tween Tween::DelayedCall(const Object* owner, float seconds, Action call, bool ignoreTimeScale) {
    return Launch(std::make_shared<TweenTrack>(seconds), owner)
        .OnLoopComplete(owner, std::move(call))
        .Unscaled(ignoreTimeScale);
}

Tween Tween::Sequence() {
    // There is no subject, so the sequence has no target until Target sets one.
    return Launch(std::make_shared<SequenceTrack>(), nullptr);
}

Tween Tween::Append(const Tween& tween) const {
    // The kind of this tween is checked before the argument, so a wrong kind throws even when the
    // argument is empty. A dead argument is skipped.
    if (auto* sequence = As<SequenceTrack>(); sequence && tween) {
        sequence->Append(tween._track);
    }
    return *this;
}

Tween Tween::Join(const Tween& tween) const {
    if (auto* sequence = As<SequenceTrack>(); sequence && tween) {
        sequence->Join(tween._track);
    }
    return *this;
}

Tween Tween::Insert(float time, const Tween& tween) const {
    if (auto* sequence = As<SequenceTrack>(); sequence && tween) {
        sequence->Insert(time, tween._track);
    }
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    // The interval is an empty track that goes straight into the sequence without the runner. It
    // counts as the last one added, so a Join after it starts with the interval.
    return Append(Tween(std::make_shared<TweenTrack>(seconds)));
}

Tween Tween::PrependInterval(float seconds) const {
    if (auto* sequence = As<SequenceTrack>()) {
        // A negative interval would pull the children towards or before the start, so it counts as
        // 0.
        sequence->PrependInterval(std::max(seconds, 0.f));
    }
    return *this;
}

Tween Tween::AppendCallback(const Object* owner, Action call) const {
    return Append(Tween(CallTrack(owner, std::move(call))));
}

Tween Tween::InsertCallback(float time, const Object* owner, Action call) const {
    return Insert(time, Tween(CallTrack(owner, std::move(call))));
}

Tween Tween::Ease(Corvel::Ease ease, float overshoot) const {
    return With([&](TweenTrack& track) {
        track.settings.ease = ease;
        track.settings.overshoot = overshoot;
        // Drops a curve set earlier, so that the named ease takes effect.
        track.settings.curve = {};
    });
}

Tween Tween::Ease(AnimationCurve curve) const {
    return With([&](TweenTrack& track) { track.settings.curve = std::move(curve); });
}

Tween Tween::Delay(float seconds) const {
    return With([&](TweenTrack& track) { track.settings.delay = seconds; });
}

Tween Tween::Loops(int count, LoopMode mode) const {
    return With([&](TweenTrack& track) {
        // A count of 0 is read as 1, while Forever passes through unchanged.
        track.settings.loops = count == 0 ? 1 : count;
        track.settings.loopMode = mode;
    });
}

Tween Tween::From(TweenValue value) const {
    if (auto* track = As<ValueTrack>()) {
        track->StartFrom(value);
    }
    return *this;
}

Tween Tween::Relative() const {
    if (auto* track = As<ValueTrack>()) {
        track->MakeRelative();
    }
    return *this;
}

Tween Tween::Unscaled(bool ignoreTimeScale) const {
    return With([&](TweenTrack& track) { track.settings.unscaled = ignoreTimeScale; });
}

Tween Tween::UpdateIn(TweenPhase phase) const {
    return With([&](TweenTrack& track) { track.settings.phase = phase; });
}

Tween Tween::TimeScale(float scale) const {
    // Negative scales become 0, so a scale can stop a tween but not turn it back.
    return With([&](TweenTrack& track) { track.settings.timeScale = std::max(scale, 0.f); });
}

Tween Tween::AutoKill(bool autoKill) const {
    return With([&](TweenTrack& track) { track.settings.autoKill = autoKill; });
}

Tween Tween::Target(const Object& target) const {
    // Goes through the runner, since KillAll and its like look tweens up there by key.
    return With([&](TweenTrack& track) { TweenRunner::SetKey(track, &TweenSettings::target, target); });
}

Tween Tween::Id(TweenKey id) const {
    return With([&](TweenTrack& track) { TweenRunner::SetKey(track, &TweenSettings::id, std::move(id)); });
}

Tween Tween::Link(Node& node, TweenLink link) const {
    return With([&](TweenTrack& track) {
        // One link is held at a time, so linking again replaces the earlier node.
        track.settings.linkedNode = Handle<Node>(&node);
        track.settings.link = link;
    });
}

Tween Tween::OnStart(const Object* owner, Action call) const {
    // Each event has one slot: a second call replaces the first callback, here and in the setters
    // below.
    return With([&](TweenTrack& track) { track.calls.start = {owner, std::move(call)}; });
}

Tween Tween::OnUpdate(const Object* owner, Action call) const {
    return With([&](TweenTrack& track) { track.calls.update = {owner, std::move(call)}; });
}

Tween Tween::OnLoopComplete(const Object* owner, Action call) const {
    return With([&](TweenTrack& track) { track.calls.loopComplete = {owner, std::move(call)}; });
}

Tween Tween::OnComplete(const Object* owner, Action call) const {
    return With([&](TweenTrack& track) { track.calls.complete = {owner, std::move(call)}; });
}

Tween Tween::OnKill(const Object* owner, Action call) const {
    return With([&](TweenTrack& track) { track.calls.kill = {owner, std::move(call)}; });
}

Tween Tween::Play() const {
    return With([](TweenTrack& track) { track.settings.paused = false; });
}

Tween Tween::Pause() const {
    return With([](TweenTrack& track) { track.settings.paused = true; });
}

void Tween::Restart() const {
    // Play returns its own copy of the handle, and Rewind runs on that copy.
    Play().With([](TweenTrack& track) { track.Rewind(); });
}

void Tween::Rewind() const {
    Pause().With([](TweenTrack& track) { track.Rewind(); });
}

Tween Tween::Seek(float seconds) const {
    return With([&](TweenTrack& track) { track.JumpTo(seconds, /*innerCalls=*/false); });
}

void Tween::Complete(bool withInnerCallbacks) const {
    With([&](TweenTrack& track) {
        // A completed tween is left alone, so completing it again does not repeat the jump.
        if (!track.IsEndless() && !track.IsComplete()) {
            track.JumpTo(track.Length(), withInnerCallbacks);
        }
    });
}

void Tween::Kill(bool complete) const {
    // The completion callback may assign a new tween to this handle. The copy makes sure that the
    // kill still reaches the old one.
    const Tween self = *this;
    if (complete) {
        self.Complete();
    }
    self.With([](TweenTrack& track) { track.Kill(); });
}

Task<> Tween::Await(CancellationToken token) const {
    return WaitForEnd(*this, std::move(token));
}

bool Tween::IsActive() const {
    return _track && _track->IsAlive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !_track->settings.paused && !_track->IsComplete();
}

bool Tween::IsComplete() const {
    // Asks the track even when it is no longer alive, unlike IsPlaying.
    return _track && _track->IsComplete();
}

float Tween::Duration() const {
    // Still answers after a kill, because the handle keeps the track; an empty handle gives 0.
    return _track ? static_cast<float>(_track->Length()) : 0.f;
}

float Tween::Elapsed() const {
    return _track ? static_cast<float>(_track->Position()) : 0.f;
}

void Tween::KillAll(const TweenKey& key, bool complete) {
    // An endless tween skips the completion but is still killed.
    TweenRunner::ForEach(key, [complete](const auto& track) { Tween(track).Kill(complete); });
}

void Tween::CompleteAll(const TweenKey& key) {
    // Endless tweens with this key keep running, as Complete passes over them.
    TweenRunner::ForEach(key, [](const auto& track) { Tween(track).Complete(); });
}

void Tween::PauseAll(const TweenKey& key) {
    TweenRunner::ForEach(key, [](const auto& track) { Tween(track).Pause(); });
}

void Tween::PlayAll(const TweenKey& key) {
    TweenRunner::ForEach(key, [](const auto& track) { Tween(track).Play(); });
}

} // namespace Corvel
