#pragma once

#include "engine/canvas/Anchor.h"
#include "engine/math/Quaternion.h"
#include "ui/animations/IdleAnimation.h"

#include <optional>

namespace Corvel {

/// Hops, and rests.
class UIBumpAnimation final : public IdleAnimation {
public:
    float BumpHeight = 0.f;
    float BumpDuration = 0.5f;
    float BumpPause = 1.5f;
    Ease EaseIn = Ease::InCubic;
    Ease EaseOut = Ease::OutCubic;
    bool AutoPlay = true;
    bool Loop = true;

private:
    void OnWake() override;
    void OnEnable() override;
    Tween CreateTween() override;
    void Restore() override;

    float _startY = 0.f;
};

/// Drifts to and fro along one axis.
class UIFloatingAnimation final : public IdleAnimation {
public:
    LayoutAxis FloatAxis = HorizontalAxis;
    float Duration = 1.f;
    float Offset = 10.f;
    Ease Easing = Ease::InOutSine;
    /// Keeps its place when the parent is resized.
    bool UseAnchoredPos = false;

    /// Floats on from where the widget is now, after it has been moved.
    void ForceRelaunch();

private:
    void OnEnable() override;
    void OnDisable() override;
    Tween CreateTween() override;
    void Restore() override;
    void Place(Vector2 position) const;

    std::optional<Vector2> _start;
};

enum class PlayTrigger { OnStart = 0, OnEnabled = 1 };

/// Swings to either side of its rotation.
class UIRotatingAnimation final : public IdleAnimation {
public:
    enum class RotateAxis { X = 0, Y = 1, Z = 2 };

    RotateAxis SwingAxis = RotateAxis::X;
    float Duration = 1.f;
    float AngleOffset = 90.f;
    Ease Easing = Ease::InOutSine;
    PlayTrigger Trigger = PlayTrigger::OnEnabled;
    LoopMode LoopType = LoopMode::Yoyo;

private:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    Tween CreateTween() override;
    void Restore() override;

    Quaternion _start;
};

/// Rings like a bell now and then.
class UIShakingAnimation final : public IdleAnimation {
public:
    float Duration = 0.2f;
    float Interval = 2.5f;
    float ShakeStrength = 10.f;
    int ShakeCount = 3;

private:
    void OnWake() override;
    void OnDisable() override;
    Tween CreateTween() override;
    void Restore() override;

    Quaternion _start;
};

} // namespace Corvel
