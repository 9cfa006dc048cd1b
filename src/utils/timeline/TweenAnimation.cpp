/*
 * Moves a list of owned tweens along one clock. Play and PlayBackward set the clock to an end and,
 * when animated, enable the component; OnUpdate then advances it and hands the tweens the new time
 * and the signed step, from which each works out what it has crossed. FinishCycle decides at
 * either end whether to halt, wrap or turn round. Link delays must be worked out before the
 * duration, as a tween's end time includes them.
 */
#include "utils/timeline/TweenAnimation.h"

#include "engine/math/Scalar.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {
namespace {

// Margins for float time: a fixed one at the start, a share at the end, so a halted timeline of 2
// seconds counts as ended past 1.998.
constexpr float StartTolerance = 0.001f;
constexpr float EndShare = 0.999f;

} // namespace

// Walks from `mainTween` up the tweens that it follows. If `dependantTween` is among them, or is
// the same tween, the link would close a circle, and GetLinkedDelay would recurse without end.
bool TweenAnimation::SetTweenLink(TweenBase& mainTween, TweenBase& dependantTween) {
    for (const TweenBase* tween = &mainTween; tween; tween = GetTweenById(tween->_linkedTweenGuid)) {
        if (tween == &dependantTween) {
            Log::Error(
                fmt::format("Circular tween link detected. Tween at index {} is already linked to tween at index {}.",
                            IndexOf(mainTween), IndexOf(dependantTween)));
            return false;
        }
    }
    dependantTween._linkedTweenGuid = mainTween.TweenGuid();
    dependantTween._isDirty = true;
    RecalculateDelays();
    EnsureDuration();
    return true;
}

TweenBase* TweenAnimation::GetTweenById(std::string_view guid) const {
    const auto found = std::ranges::find(_tweens, guid, &TweenBase::_tweenGuid);
    // A tween has an empty id until TweenGuid is asked for, so an empty search would otherwise
    // match the first such tween.
    return guid.empty() || found == _tweens.end() ? nullptr : found->get();
}

TweenBase* TweenAnimation::GetTweenByIndex(int index) const {
    return index >= 0 && index < std::ssize(_tweens) ? _tweens[index].get() : nullptr;
}

/// A jump crosses many tweens at once. Where several share a property, the order decides whose value stays.
template <class Visit>
void TweenAnimation::VisitInOrder(Order order, const Visit& visit) {
    // Taken out for the while, because a tween's callback may play this timeline again.
    std::vector<TweenBase*> sorted = std::exchange(_reorderBuffer, {});
    sorted.clear();
    const auto key = [order](const TweenBase* tween) {
        return order == Order::EarliestEndFirst ? tween->EndTime() : -tween->EndTime();
    };
    for (const auto& tween : _tweens) {
        // Equal ends keep the order in which they were added: with the earliest end first, ends of
        // 0.5, 0.3 and 0.5 are visited as second, first, third.
        sorted.insert(std::ranges::upper_bound(sorted, key(tween.get()), {}, key), tween.get());
    }
    for (TweenBase* tween : sorted) {
        visit(*tween);
    }
    _reorderBuffer = std::move(sorted);
}

TweenAnimation& TweenAnimation::Play(bool animated) {
    RecalculateDelays();
    EnsureDuration();
    _hasPlayed = true;
    _direction = 1.f;
    const float time = animated ? 0.f : _duration;
    // A replay steps back from the present time, so tweens that were reached return to their start
    // values. With the latest end first, the earliest tween writes last and its start value stays;
    // a jump to the end needs the reverse.
    JumpTo(time, time - _currentTime, animated ? Order::LatestEndFirst : Order::EarliestEndFirst);
    _currentTime = time;
    SetEnabled(animated);
    return *this;
}

TweenAnimation& TweenAnimation::PlayBackward(bool animated) {
    RecalculateDelays();
    EnsureDuration();
    _hasPlayed = true;
    _direction = -1.f;
    if (animated) {
        // SetFactor instead of UpdateTween shows the end values without running the actions of a
        // TweenCallback.
        VisitInOrder(Order::EarliestEndFirst, [](TweenBase& tween) { tween.SetFactor(1.f); });
    } else {
        JumpTo(0.f, -_currentTime, Order::LatestEndFirst);
    }
    _currentTime = animated ? _duration : 0.f;
    SetEnabled(animated);
    return *this;
}

void TweenAnimation::Stop() {
    SetEnabled(false);
    SetTime(0.f, -_currentTime);
}

void TweenAnimation::Resume() {
    SetEnabled(true);
    EnsureDuration();
}

TweenAnimation& TweenAnimation::SetDelay(float delay) {
    _animationDelay = delay;
    return *this;
}

TweenAnimation& TweenAnimation::WithOnComplete(const Object* owner, Action onComplete) {
    _onComplete = {owner, std::move(onComplete)};
    return *this;
}

void TweenAnimation::SetTime(float time, float deltaTime) {
    // An index stays valid if a callback adds a tween and the vector reallocates.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        _tweens[i]->UpdateTween(time, deltaTime);
    }
}

void TweenAnimation::Scrub(float time) {
    // The step is measured from the old time, so this comes before the assignment.
    SetTime(time, time - _currentTime);
    _currentTime = time;
}

bool TweenAnimation::IsInStartState() const {
    return _currentTime < StartTolerance && !IsEnabled();
}

bool TweenAnimation::IsInEndState() const {
    return _currentTime > _duration * EndShare && !IsEnabled();
}

void TweenAnimation::EnsureDuration() {
    _duration = _options.duration;
    for (const auto& tween : _tweens) {
        _duration = std::max(_duration, tween->EndTime());
    }
}

void TweenAnimation::RecalculateDelays() {
    // One dirty tween renews all delays, since a change moves whatever follows it in a chain.
    if (std::ranges::none_of(_tweens, &TweenBase::_isDirty)) {
        return;
    }
    for (const auto& tween : _tweens) {
        tween->_linkedTweenDelay = GetLinkedDelay(*tween);
        tween->_isDirty = false;
    }
}

void TweenAnimation::OnWake() {
    if (_options.playOnAwake) {
        Play();
    } else if (!_hasPlayed) {
        // A play that was asked for while the node was still asleep is kept.
        SetEnabled(false);
    }
}

void TweenAnimation::OnUpdate() {
    const float seconds = (_options.ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta()) * _options.speed;
    if (_animationDelay > 0.f) {
        _animationDelay -= seconds;
        return;
    }
    const float previous = _currentTime;
    _currentTime += seconds * _direction;
    if (_direction < 0.f && _currentTime < 0.f) {
        SetTime(0.f, -previous);
        OnPlayBackwardFinished.Raise();
        FinishCycle();
        SetTime(_currentTime, _currentTime * _direction);
    } else if (_direction > 0.f && _currentTime > _duration) {
        SetTime(_duration, _duration - previous);
        OnPlayForwardFinished.Raise();
        FinishCycle();
        SetTime(_currentTime, (_duration - _currentTime) * _direction);
    } else {
        SetTime(_currentTime, _currentTime - previous);
    }
}

TweenBase& TweenAnimation::Adopt(std::unique_ptr<TweenBase> tween) {
    // Tweens are held by pointer, so references from Add survive the growth of the vector.
    _tweens.push_back(std::move(tween));
    EnsureDuration();
    return *_tweens.back();
}

TweenBase* TweenAnimation::FindByName(std::string_view overrideName) const {
    const auto found = std::ranges::find(_tweens, overrideName, &TweenBase::NameOverride);
    return found == _tweens.end() ? nullptr : found->get();
}

std::ptrdiff_t TweenAnimation::IndexOf(const TweenBase& tween) const {
    return std::ranges::find(_tweens, &tween, &std::unique_ptr<TweenBase>::get) - _tweens.begin();
}

float TweenAnimation::GetLinkedDelay(TweenBase& tween) const {
    TweenBase* linked = GetTweenById(tween._linkedTweenGuid);
    if (!linked) {
        // An id that no tween of this timeline has drops the link.
        tween._linkedTweenGuid.clear();
        return 0.f;
    }
    // If A has delay 0.2 and duration 0.3, and B follows it with delay 0.1 and duration 0.4, a
    // tween linked to B gets 0.5 + 0.5 = 1.
    return linked->Delay() + linked->Duration() + GetLinkedDelay(*linked);
}

void TweenAnimation::JumpTo(float time, float deltaTime, Order order) {
    VisitInOrder(order, [time, deltaTime](TweenBase& tween) { tween.UpdateTween(time, deltaTime); });
}

void TweenAnimation::FinishCycle() {
    _onComplete();
    _onComplete = {};
    const bool forward = _direction > 0.f;
    switch (_options.loop) {
    case LoopType::None:
        _currentTime = Math::Clamp(_currentTime, 0.f, _duration);
        SetEnabled(false);
        break;
    case LoopType::Loop:
        // The step covers a whole duration against the direction, so the tweens see a rewind.
        JumpTo(forward ? 0.f : _duration, -_duration * _direction,
               forward ? Order::LatestEndFirst : Order::EarliestEndFirst);
        // The overshoot is kept: with a duration of 1, 1.1 becomes 0.1, and -0.1 becomes 0.9.
        _currentTime -= _duration * _direction;
        break;
    case LoopType::PingPong:
        // The overshoot is reflected: with a duration of 1, 1.1 becomes 0.9, now heading back.
        _currentTime = forward ? 2.f * _duration - _currentTime : -_currentTime;
        _direction = -_direction;
        break;
    }
    // A very long frame can leave more than two durations: with a duration of 1, Loop turns 4.5
    // into 3.5, and this makes it 1.5. A zero duration is kept out because fmod would give NaN.
    if (_duration > 0.f && _currentTime > 2.f * _duration) {
        _currentTime = std::fmod(_currentTime, 2.f * _duration);
    }
}

} // namespace Corvel
