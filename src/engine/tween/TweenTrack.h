#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/OwnedCall.h"
#include "engine/tween/TweenOptions.h"

#include <cstdint>
#include <optional>

namespace Corvel {

class Node;

struct TweenSettings {
    Ease ease = Ease::Default;
    float overshoot = DefaultOvershoot;
    AnimationCurve curve;
    float delay = 0.f;
    int loops = 1;
    LoopMode loopMode = LoopMode::Restart;
    TweenPhase phase = TweenPhase::Update;
    float timeScale = 1.f;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;
    /// Driven by a sequence, and so not by the clock.
    bool nested = false;

    TweenKey target;
    TweenKey id;
    /// What the tween writes to; it dies with it.
    std::optional<Handle<const Object>> subject;
    std::optional<Handle<Node>> linkedNode;
    TweenLink link = TweenLink::KillOnDestroy;
};

struct TweenCalls {
    OwnedCall start;
    OwnedCall update;
    OwnedCall loopComplete;
    OwnedCall complete;
    OwnedCall kill;
};

/// The state behind a `Tween`: its place in time, its loops and its callbacks. By itself it only waits; subclasses show
/// something. Any callback may kill or move the track that is calling it.
class TweenTrack {
public:
    /// A position before the start, at which even a track of no length has not yet happened.
    static constexpr double BeforeStart = -1.0;

    explicit TweenTrack(double cycleLength = 0.0);
    virtual ~TweenTrack() = default;

    /// One step of the clock.
    void Advance(float seconds);
    /// A jump asked for from outside, which does away with the delay.
    void JumpTo(double position, bool innerCalls);
    /// Shows the track at a position over all its loops.
    void MoveTo(double position, bool ownCalls, bool innerCalls);
    void Rewind();
    void Kill();

    /// False from the moment it is killed or loses its subject or its linked node.
    bool IsAlive() const;
    bool IsKilled() const { return _killed; }
    bool IsComplete() const { return _complete; }
    bool IsEndless() const;
    double Position() const { return _position; }
    double Length() const;

    TweenSettings settings;
    TweenCalls calls;
    /// In the runner's list, which counts it under its target and its id.
    bool isListed = false;

protected:
    /// Once, before it is first shown.
    virtual void Begin() {}
    /// `time` runs over one cycle, or is `BeforeStart`.
    virtual void Show(double /*time*/, bool /*innerCalls*/) {}
    /// Between two loops that both run forward: silently takes up `time`.
    virtual void Wrap(double /*time*/) {}
    virtual void OnKilled() {}

    float Eased(float progress) const;
    double CycleLength() const { return _cycleLength; }
    void SetCycleLength(double length) { _cycleLength = length; }
    std::int64_t Cycle() const { return _cycle; }
    /// Changes whenever the track is moved or killed: a move that sees it change has been overtaken by a callback.
    std::uint32_t Epoch() const { return _epoch; }

private:
    bool FollowLink();
    std::int64_t CycleAt(double position) const;
    bool CrossTo(std::int64_t cycle, bool ownCalls, bool innerCalls);
    /// Where in the current cycle a move to `position` shows the track.
    double TimeInCycle(double position, bool atEnd) const;
    void ShowInCycle(double time, bool innerCalls);
    void KillIfDone();

    double _cycleLength;
    double _position = 0.0;
    double _waited = 0.0;
    std::int64_t _cycle = 0;
    std::uint32_t _epoch = 0;
    bool _begun = false;
    bool _complete = false;
    bool _killed = false;
};

} // namespace Corvel
