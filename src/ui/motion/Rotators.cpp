/*
 * Spins nodes frame by frame. Smooth turning multiplies a small rotation onto the present one,
 * while the stepped kind sets absolute angles from its own clock and so overwrites other rotation.
 */
#include "ui/motion/Rotators.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float FullTurn = 360.f;

void Turn(Node& node, Vector3 degrees) {
    // Normalising stops rounding errors from building up over many frames.
    node.SetLocalRotation(glm::normalize(node.LocalRotation() * Euler(degrees)));
}

} // namespace

void AutoRotate::OnUpdate() {
    Turn(Owner(), RotateAngle * Time::Delta());
}

void RotateView::OnUpdate() {
    Turn(Owner(), EulerAngles * Speed * Time::UnscaledDelta());
}

void RotateLoop::OnUpdate() {
    Turn(Owner(), Rotation);
}

void RotateSplitView::OnUpdate() {
    if (FullRotationTime <= 0.f) {
        return;
    }
    if (SplitCount < 1) {
        Turn(Owner(), RotationAxis * (Time::Delta() * FullTurn / FullRotationTime));
        return;
    }
    _time = std::fmod(_time + Time::Delta(), FullRotationTime);
    // With a full turn in 1 second and 4 steps, a time of 0.6 gives step 2, or 180 degrees.
    const double step = std::floor(_time / FullRotationTime * SplitCount);
    Owner().SetLocalEulerAngles(RotationAxis * static_cast<float>(step * FullTurn / SplitCount));
}

} // namespace Corvel
