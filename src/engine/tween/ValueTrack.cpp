#include "engine/tween/ValueTrack.h"

#include "engine/math/Quaternion.h"

#include <utility>

namespace Corvel {
namespace {

constexpr float FullTurn = 360.f;

} // namespace

ValueTrack::ValueTrack(TweenProperty property, TweenValue end, float seconds, TweenBlend blend)
    : TweenTrack(seconds), _property(std::move(property)), _end(end.channels), _blend(blend) {}

void ValueTrack::StartFrom(TweenValue start) {
    _start = start.channels;
    _property.write(start);
}

void ValueTrack::Begin() {
    if (!_start) {
        _start = _property.read().channels;
    }
    if (_relative) {
        _end += *_start;
    } else if (_blend == TweenBlend::ShortestAngles) {
        _end -= glm::roundEven((_end - *_start) / FullTurn) * FullTurn;
    }
}

void ValueTrack::Show(double time, bool /*innerCalls*/) {
    const double progress = time >= CycleLength() ? 1.0 : time <= 0.0 ? 0.0 : time / CycleLength();
    const float loopsBehind = settings.loopMode == LoopMode::Incremental ? static_cast<float>(Cycle()) : 0.f;
    _property.write(ValueAt(loopsBehind + Eased(static_cast<float>(progress))));
}

Vector4 ValueTrack::ValueAt(float share) const {
    if (share == 1.f) {
        return _end;
    }
    if (_blend != TweenBlend::Spherical) {
        return *_start + (_end - *_start) * share;
    }
    return TweenValue(glm::slerp(TweenValue(*_start).As<Quaternion>(), TweenValue(_end).As<Quaternion>(), share))
        .channels;
}

} // namespace Corvel
