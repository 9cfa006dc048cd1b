#include "gameplay/arena/mechanics/ramp/JumpingRampView.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr float IdleDegreesPerSecond = 360.f;
constexpr float TriggerDegreesPerSecond = 5.f * IdleDegreesPerSecond;

} // namespace

void JumpingRampView::OnPlaced() {
    MechanicPadView::OnPlaced();
    _triggerSpinUntil = 0.f;
}

void JumpingRampView::PlayActivation(Color color) {
    MechanicPadView::PlayActivation(color);
    _triggerSpinUntil = Time::Now() + TriggerSpinSeconds;
}

void JumpingRampView::OnUpdate() {
    const float speed = Time::Now() < _triggerSpinUntil ? TriggerDegreesPerSecond : IdleDegreesPerSecond;
    _fan->SetLocalRotation(glm::normalize(_fan->LocalRotation() * AngleAxis(speed * Time::Delta(), Axis::Up)));
}

} // namespace Corvel
