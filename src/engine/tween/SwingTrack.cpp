/*
 * Moves a value through a list of offsets around the start that Begin reads, so Begin has to run
 * before Show. Punch and Shake differ in how they choose the offsets. Show finds the current pair
 * by TurningPoint and blends between the two.
 */
#include "engine/tween/SwingTrack.h"

#include "engine/math/Random.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {
namespace {

constexpr float HalfTurn = 180.f;

/// The way back counts as a swing, so there are at least two.
int SwingCount(float seconds, int vibrato) {
    // The product is cut to a whole number: a vibrato of 10 over 0.25 seconds gives 2 swings, and
    // over 0.5 seconds 5.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
}

float Remaining(int swing, int swings) {
    return 1.f - static_cast<float>(swing) / static_cast<float>(swings);
}

/// A jolt at an angle. Without a plane to turn in, it goes to the given side instead, so that it is never lost.
Vector3 JoltAt(float degrees, Vector3 strength, float side) {
    const Vector2 heading{std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
    // The larger of the cosine and sine is at least about 0.71, so a strength along one axis keeps
    // most of its force at every angle.
    if (strength.x == 0.f || strength.y == 0.f) {
        return strength * side * std::max(std::abs(heading.x), std::abs(heading.y));
    }
    return strength * Vector3(heading, side);
}

} // namespace

std::shared_ptr<SwingTrack> SwingTrack::Punch(TweenProperty property, Vector3 punch, float seconds, int vibrato,
                                              float elasticity) {
    const int swings = SwingCount(seconds, vibrato);
    std::vector<Vector3> offsets;
    // One offset fewer than there are swings, since the last swing returns to the start. With 4
    // swings, a punch of 1 and elasticity 0.5, the offsets are 1, -0.375 and 0.5.
    for (int swing = 0; swing < swings - 1; ++swing) {
        const float side = swing % 2 == 0 ? 1.f : -std::clamp(elasticity, 0.f, 1.f);
        offsets.push_back(punch * side * Remaining(swing, swings));
    }
    return std::make_shared<SwingTrack>(std::move(property), std::move(offsets), seconds, /*slowing=*/true);
}

std::shared_ptr<SwingTrack> SwingTrack::Shake(TweenProperty property, Vector3 strength, float seconds,
                                              const ShakeOptions& options) {
    const int swings = SwingCount(seconds, options.vibrato);
    float degrees = Random::Cosmetic().Range(-HalfTurn, HalfTurn);
    float side = degrees < 0.f ? -1.f : 1.f;
    std::vector<Vector3> offsets;
    for (int swing = 0; swing < swings - 1; ++swing) {
        offsets.push_back(JoltAt(degrees, strength, side) * (options.fadeOut ? Remaining(swing, swings) : 1.f));
        // Half a turn sends the next jolt roughly opposite to the last, and the random part keeps
        // the path from repeating. Harmonic shakes deviate to one side.
        degrees +=
            HalfTurn + Random::Cosmetic().Range(options.harmonic ? 0.f : -options.randomness, options.randomness);
        side = -side;
    }
    auto track = std::make_shared<SwingTrack>(std::move(property), std::move(offsets), seconds, options.fadeOut);
    track->settings.ease = Ease::Linear;
    return track;
}

SwingTrack::SwingTrack(TweenProperty property, std::vector<Vector3> offsets, float seconds, bool slowing)
    : TweenTrack(seconds), _property(std::move(property)), _offsets(std::move(offsets)), _slowing(slowing) {
    _offsets.insert(_offsets.begin(), Vector3{});
    _offsets.emplace_back(0.f);
}

void SwingTrack::Begin() {
    _start = _property.read().As<Vector3>();
}

void SwingTrack::Show(double time, bool /*innerCalls*/) {
    // Both ends write the start itself, so no rounding error is left in the value.
    if (time <= 0.0 || time >= CycleLength()) {
        _property.write(_start);
        return;
    }
    const auto progress = static_cast<float>(time / CycleLength());
    std::size_t next = 1;
    // Stops at the last offset at the latest, so `next` stays a valid index. With 4 slowing swings
    // the turns lie at 0, 0.1, 0.3, 0.6 and 1; progress 0.2 then picks the second swing, at a
    // share of 0.5.
    while (next + 1 < _offsets.size() && TurningPoint(next) < progress) {
        ++next;
    }
    const float share = (progress - TurningPoint(next - 1)) / (TurningPoint(next) - TurningPoint(next - 1));
    _property.write(_start + glm::mix(_offsets[next - 1], _offsets[next], Eased(share)));
}

/// When the value turns for the `index`th time, as a share of the duration.
float SwingTrack::TurningPoint(std::size_t index) const {
    const auto done = static_cast<float>(index);
    const auto all = static_cast<float>(_offsets.size() - 1);
    return _slowing ? done * (done + 1.f) / (all * (all + 1.f)) : done / all;
}

} // namespace Corvel
