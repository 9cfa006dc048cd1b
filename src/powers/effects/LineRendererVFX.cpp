/*
 * Redraws a wavering line each frame between two nodes given through Setup. OnUpdate reads their
 * positions and lets ComputePoints, which depends on its arguments alone, fill a buffer that is
 * reused from frame to frame.
 */
#include "powers/effects/LineRendererVFX.h"

#include "engine/render/renderers/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float Epsilon = 0.00001f;

// Returns zero for a vector too short to divide by its length, where a plain division could give
// NaN.
Vector3 NormalisedOrZero(Vector3 vector) {
    const float length = Magnitude(vector);
    return length > Epsilon ? vector / length : Vector3(0.f);
}

} // namespace

void LineRendererVFX::Setup(Handle<Node> source, Handle<Node> target) {
    _source = std::move(source);
    _target = std::move(target);
}

void LineRendererVFX::OnWake() {
    _line = Owner().Get<LineRenderer>();
}

void LineRendererVFX::ComputePoints(Vector3 source, Vector3 target, float noiseStrength, int segments, float seconds,
                                    std::vector<Vector3>& points) {
    // At least one segment, so the division by `count` is safe; 12 segments give 13 points, both
    // ends included.
    const int count = std::max(segments, 1);
    const Vector3 direction = NormalisedOrZero(target - source);
    // Across the line on the ground, whose up is -z.
    const Vector3 side = NormalisedOrZero(glm::cross(direction, Axis::Back));
    points.resize(static_cast<std::size_t>(count) + 1);
    for (int index = 0; index <= count; ++index) {
        const float along = static_cast<float>(index) / static_cast<float>(count);
        // Neighbouring points are half a radian apart in phase, and the wave moves by 50 radians a
        // second, about 8 cycles. The end points sway too.
        const float wobble = noiseStrength * std::sin(0.5f * static_cast<float>(index) + 50.f * seconds);
        points[static_cast<std::size_t>(index)] = source + (target - source) * along + side * wobble;
    }
}

void LineRendererVFX::OnUpdate() {
    // Nothing is redrawn until Setup has been called, nor once either node is gone.
    if (!_source || !_target || !_line) {
        return;
    }
    ComputePoints(_source->Position() + positionOffset, _target->Position(), noiseStrength, segments, Time::Now(),
                  _points);
    _line->SetPositions(_points);
}

} // namespace Corvel
