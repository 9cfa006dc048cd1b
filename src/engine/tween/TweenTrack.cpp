#include "engine/tween/TweenTrack.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Corvel {
namespace {

constexpr std::int64_t MostCyclesPerMove = 64;

/// After a stall, a very short loop skips ahead instead of reporting each of its thousands of cycles. An even number
/// of cycles is skipped, which keeps a yoyo's direction.
std::int64_t SkipAhead(std::int64_t from, std::int64_t to) {
    if (std::abs(to - from) <= MostCyclesPerMove) {
        return from;
    }
    return from + (to - from - (to > from ? 1 : -1)) / 2 * 2;
}

} // namespace

TweenTrack::TweenTrack(double cycleLength) : _cycleLength(cycleLength > 0.0 ? cycleLength : 0.0) {}

void TweenTrack::Advance(float seconds) {
    if (!FollowLink() || settings.paused || _complete) {
        return;
    }
    const double step = static_cast<double>(seconds) * settings.timeScale;
    const double wait = std::clamp(settings.delay - _waited, 0.0, std::max(step, 0.0));
    _waited += wait;
    if (_waited >= settings.delay || wait < step) {
        MoveTo(_position + step - wait, /*ownCalls=*/true, /*innerCalls=*/true);
        KillIfDone();
    }
}

void TweenTrack::JumpTo(double position, bool innerCalls) {
    _waited = settings.delay;
    MoveTo(std::max(position, 0.0), /*ownCalls=*/true, innerCalls);
    KillIfDone();
}

void TweenTrack::MoveTo(double position, bool ownCalls, bool innerCalls) {
    if (!IsAlive()) {
        Kill();
        return;
    }
    const Ref<const Object> pinned(settings.subject ? settings.subject->Get() : nullptr);
    const std::uint32_t epoch = ++_epoch;
    const auto survives = [&](const OwnedCall& call) {
        if (ownCalls && _epoch == epoch) {
            call();
        }
        return _epoch == epoch && IsAlive();
    };
    if (!std::exchange(_begun, true)) {
        Begin();
        if (!survives(calls.start)) {
            return;
        }
    }

    const bool atEnd = position >= Length();
    _position = std::clamp(position, 0.0, Length());
    if (!CrossTo(CycleAt(position), ownCalls, innerCalls)) {
        return;
    }
    ShowInCycle(TimeInCycle(position, atEnd), innerCalls);
    if (!survives(calls.update) || std::exchange(_complete, atEnd) || !atEnd) {
        return;
    }
    if (survives(calls.loopComplete)) {
        survives(calls.complete);
    }
}

void TweenTrack::Rewind() {
    _waited = 0.0;
    if (_begun) {
        MoveTo(BeforeStart, /*ownCalls=*/false, /*innerCalls=*/false);
    }
}

void TweenTrack::Kill() {
    if (std::exchange(_killed, true)) {
        return;
    }
    ++_epoch;
    OnKilled();
    std::exchange(calls, {}).kill();
}

bool TweenTrack::IsAlive() const {
    return !_killed && (!settings.subject || *settings.subject) && (!settings.linkedNode || *settings.linkedNode);
}

bool TweenTrack::IsEndless() const {
    return std::isinf(Length());
}

double TweenTrack::Length() const {
    return settings.loops < 0 ? std::numeric_limits<double>::infinity() : _cycleLength * settings.loops;
}

float TweenTrack::Eased(float progress) const {
    if (settings.curve.IsEmpty()) {
        return EvaluateEase(settings.ease, progress, settings.overshoot);
    }
    return settings.curve.Evaluate(progress * settings.curve.EndTime());
}

/// Returns whether the track may move on.
bool TweenTrack::FollowLink() {
    if (!IsAlive()) {
        Kill();
        return false;
    }
    if (settings.link == TweenLink::KillOnDestroy || (*settings.linkedNode)->ActiveInHierarchy()) {
        return true;
    }
    if (settings.link == TweenLink::KillOnDisable) {
        Kill();
    }
    return false;
}

std::int64_t TweenTrack::CycleAt(double position) const {
    if (position >= Length()) {
        return settings.loops - 1;
    }
    return position > 0.0 && _cycleLength > 0.0 ? static_cast<std::int64_t>(position / _cycleLength) : 0;
}

/// Passes every end of a loop on the way to `cycle`. Returns false when a callback took over.
bool TweenTrack::CrossTo(std::int64_t cycle, bool ownCalls, bool innerCalls) {
    _cycle = SkipAhead(_cycle, cycle);
    const std::uint32_t epoch = _epoch;
    while (_cycle != cycle) {
        const bool forward = cycle > _cycle;
        ShowInCycle(forward ? _cycleLength : BeforeStart, innerCalls);
        if (forward && ownCalls && _epoch == epoch) {
            calls.loopComplete();
        }
        if (_epoch != epoch || !IsAlive()) {
            return false;
        }
        _cycle += forward ? 1 : -1;
        if (settings.loopMode != LoopMode::Yoyo) {
            Wrap(forward ? BeforeStart : _cycleLength);
        }
    }
    return true;
}

double TweenTrack::TimeInCycle(double position, bool atEnd) const {
    if (position < 0.0) {
        return BeforeStart;
    }
    if (atEnd) {
        return _cycleLength;
    }
    const double time = _cycle > 0 ? _position - static_cast<double>(_cycle) * _cycleLength : _position;
    return std::max(time, 0.0);
}

void TweenTrack::ShowInCycle(double time, bool innerCalls) {
    if (settings.loopMode == LoopMode::Yoyo && _cycle % 2 == 1) {
        time = time >= _cycleLength ? BeforeStart : _cycleLength - std::max(time, 0.0);
    }
    Show(time, innerCalls);
}

void TweenTrack::KillIfDone() {
    if (_complete && settings.autoKill) {
        Kill();
    }
}

} // namespace Corvel
