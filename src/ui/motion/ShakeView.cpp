#include "ui/motion/ShakeView.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <glm/gtc/noise.hpp>

namespace Corvel {

namespace {

/// Far enough along the noise for the two axes to look unrelated.
constexpr float SecondAxisOffset = 100.5f;

/// About 0..1.
float Noise(float position) {
    return 0.5f + 0.5f * glm::perlin(Vector2(position, 0.f));
}

} // namespace

void ShakeView::OnWake() {
    _initialPosition = Owner().LocalPosition();
}

void ShakeView::OnUpdate() {
    const float phase = Time::Now() * _frequency;
    Owner().SetLocalPosition(_initialPosition +
                             _intensity * Vector3(Noise(phase), Noise(phase + SecondAxisOffset), 0.f));
}

} // namespace Corvel
