#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Turns about its own axes, in degrees a second of game time.
class AutoRotate final : public Component {
public:
    explicit AutoRotate(Vector3 rotateAngle) : RotateAngle(rotateAngle) {}

    Vector3 RotateAngle;

private:
    void OnUpdate() override;
};

using LoadingRotation = AutoRotate;

/// The same in real time: by `EulerAngles` times `Speed` in a second.
class RotateView final : public Component {
public:
    explicit RotateView(float speed, Vector3 eulerAngles = Axis::Back) : Speed(speed), EulerAngles(eulerAngles) {}

    float Speed;
    Vector3 EulerAngles;

private:
    void OnUpdate() override;
};

/// Turns by the same angles in every frame, however long that is.
class RotateLoop final : public Component {
public:
    explicit RotateLoop(Vector3 rotation) : Rotation(rotation) {}

    Vector3 Rotation;

private:
    void OnUpdate() override;
};

/// Ticks round like a clock's hand, or turns smoothly when it has no steps.
class RotateSplitView final : public Component {
public:
    float FullRotationTime = 1.f;
    int SplitCount = 4;
    Vector3 RotationAxis = Axis::Back;

private:
    void OnUpdate() override;

    double _time = 0.;
};

} // namespace Corvel
