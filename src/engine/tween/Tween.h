#pragma once

#include "engine/async/Task.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace Corvel {

class AnimationCurve;
class CanvasGroup;
class Graphic;
class Image;
class Node;
class RectTransform;
class TweenTrack;

/// A handle to a running change of a value, or to a sequence of them. See docs/motion.md.
///
///     co_await Tween::Scale(node, 0.f, 0.3f).Ease(Ease::InBack).Await(token);
///
/// A tween starts by itself at the next update, reads its start value then (after its delay), runs on game time and
/// eases as OutQuad. It dies when it completes, or with what it animates. On an empty or dead handle every operation
/// does nothing, so `_tween.Kill()` needs no check. Every callback names its owner, usually `this`, and is dropped
/// with it; pass nullptr only for one that captures nothing but values and handles.
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;

    // Nodes. The node is the target, also of the tweens of its rectangle.
    static Tween Move(Node& node, Vector3 to, float seconds);
    static Tween MoveX(Node& node, float to, float seconds);
    static Tween MoveY(Node& node, float to, float seconds);
    static Tween MoveZ(Node& node, float to, float seconds);
    static Tween LocalMove(Node& node, Vector3 to, float seconds);
    static Tween LocalMoveX(Node& node, float to, float seconds);
    static Tween LocalMoveY(Node& node, float to, float seconds);
    static Tween LocalMoveZ(Node& node, float to, float seconds);
    static Tween Scale(Node& node, Vector3 to, float seconds);
    static Tween Scale(Node& node, float to, float seconds) { return Scale(node, Vector3(to), seconds); }
    static Tween ScaleX(Node& node, float to, float seconds);
    static Tween ScaleY(Node& node, float to, float seconds);
    static Tween ScaleZ(Node& node, float to, float seconds);
    static Tween Rotate(Node& node, Vector3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Node& node, Vector3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Node& node, const Quaternion& to, float seconds);
    static Tween LocalRotate(Node& node, const Quaternion& to, float seconds);

    /// Throws the local value out by `punch` and lets it swing back, `vibrato` times a second. At elasticity 0 it never
    /// swings past its start; at 1 it swings as far the other way.
    static Tween PunchPosition(Node& node, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1.f);
    static Tween PunchRotation(Node& node, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1.f);
    static Tween PunchScale(Node& node, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1.f);
    /// Jolts the local value by up to `strength` on each axis, and ends where it began.
    static Tween ShakePosition(Node& node, Vector3 strength, float seconds, const ShakeOptions& options = {});
    static Tween ShakeRotation(Node& node, Vector3 strength, float seconds, const ShakeOptions& options = {});
    static Tween ShakeScale(Node& node, Vector3 strength, float seconds, const ShakeOptions& options = {});

    // The canvas.
    static Tween AnchoredMove(RectTransform& rect, Vector2 to, float seconds);
    static Tween AnchoredMoveX(RectTransform& rect, float to, float seconds);
    static Tween AnchoredMoveY(RectTransform& rect, float to, float seconds);
    static Tween SizeDelta(RectTransform& rect, Vector2 to, float seconds);
    static Tween Tint(Graphic& graphic, Color to, float seconds);
    static Tween Fade(Graphic& graphic, float to, float seconds);
    static Tween Fade(CanvasGroup& group, float to, float seconds);
    static Tween Fill(Image& image, float to, float seconds);

    // Plain values. The owner is the target, and the tween dies with it.
    /// From what `get` answers when the tween starts.
    template <class Get, class Set, Tweenable T = std::remove_cvref_t<std::invoke_result_t<Get>>>
    static Tween To(const Object* owner, Get get, Set set, std::type_identity_t<T> to, float seconds) {
        return Animate(owner, TweenProperty::Of<T>(std::move(get), std::move(set)), to, seconds);
    }
    template <Tweenable T, class Set>
    static Tween Value(const Object* owner, T from, std::type_identity_t<T> to, float seconds, Set set) {
        return To(owner, [from] { return from; }, std::move(set), to, seconds);
    }
    /// From 0 to 1.
    static Tween Progress(const Object* owner, float seconds, std::function<void(float)> set);
    /// Through whole numbers, exactly, however large.
    static Tween Count(const Object* owner, std::int64_t from, std::int64_t to, float seconds,
                       std::function<void(std::int64_t)> set);
    /// Unlike the others, it waits in real time unless told otherwise.
    static Tween DelayedCall(const Object* owner, float seconds, Action call, bool ignoreTimeScale = true);

    /// An empty sequence, which eases as Linear. Set a tween up before adding it: from then on the sequence drives it.
    static Tween Sequence();
    Tween Append(const Tween& tween) const;
    /// Starts together with what was added last.
    Tween Join(const Tween& tween) const;
    Tween Insert(float time, const Tween& tween) const;
    Tween AppendInterval(float seconds) const;
    Tween PrependInterval(float seconds) const;
    Tween AppendCallback(const Object* owner, Action call) const;
    Tween InsertCallback(float time, const Object* owner, Action call) const;

    // Settings.
    Tween Ease(Corvel::Ease ease, float overshoot = DefaultOvershoot) const;
    /// A curve from time 0 to its last key. One without keys changes nothing.
    Tween Ease(AnimationCurve curve) const;
    Tween Delay(float seconds) const;
    Tween Loops(int count, LoopMode mode = LoopMode::Restart) const;
    /// Starts from `value`, and writes it now so that nothing flashes during a delay.
    Tween From(TweenValue value) const;
    /// The end value is an offset from the start.
    Tween Relative() const;
    Tween Unscaled(bool ignoreTimeScale = true) const;
    Tween UpdateIn(TweenPhase phase) const;
    Tween TimeScale(float scale) const;
    /// Off, a completed tween stays, to be restarted, until it is killed or what it animates or is linked to is gone.
    Tween AutoKill(bool autoKill) const;
    Tween Target(const Object& target) const;
    /// A second key, beside the target, by which `KillAll` and its like find the tween.
    Tween Id(TweenKey id) const;
    Tween Link(Node& node, TweenLink link = TweenLink::KillOnDestroy) const;

    Tween OnStart(const Object* owner, Action call) const;
    Tween OnUpdate(const Object* owner, Action call) const;
    Tween OnLoopComplete(const Object* owner, Action call) const;
    Tween OnComplete(const Object* owner, Action call) const;
    /// Runs however the tween ends, so also after `OnComplete`.
    Tween OnKill(const Object* owner, Action call) const;

    // Control.
    Tween Play() const;
    Tween Pause() const;
    /// Back to the start, delay included, and plays.
    void Restart() const;
    /// Back to the start, and pauses.
    void Rewind() const;
    /// Jumps to a time, counted over all loops and without the delay. It skips the callbacks inside a sequence.
    Tween Seek(float seconds) const;
    /// Jumps to the end and runs `OnComplete`. An endless tween has no end, and goes on.
    void Complete(bool withInnerCallbacks = false) const;
    void Kill(bool complete = false) const;

    /// Ends when the tween completes or is killed. Cancelling kills it.
    Task<> Await(CancellationToken token = {}) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Over all loops, without the delay.
    float Duration() const;
    float Elapsed() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    // By target or id. These do not reach into sequences: give the sequence the target.
    static void KillAll(const TweenKey& key, bool complete = false);
    static void CompleteAll(const TweenKey& key);
    static void PauseAll(const TweenKey& key);
    static void PlayAll(const TweenKey& key);

private:
    explicit Tween(std::shared_ptr<TweenTrack> track) : _track(std::move(track)) {}

    static Tween Launch(std::shared_ptr<TweenTrack> track, const Object* subject);
    static Tween Animate(const Object* subject, TweenProperty property, TweenValue to, float seconds,
                         TweenBlend blend = TweenBlend::Straight);
    template <class Change>
    Tween With(Change change) const;
    template <class Track>
    Track* As() const;

    std::shared_ptr<TweenTrack> _track;
};

} // namespace Corvel
