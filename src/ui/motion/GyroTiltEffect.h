#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "ui/motion/NodeChannel.h"

#include <optional>
#include <vector>

namespace Corvel {

enum class GyroTiltPropertyType { Transform, GraphicColor, UIGradientRotation };

/// One property that a tilt drives.
struct GyroTiltTarget {
    Handle<Node> Target{};
    GyroTiltPropertyType PropertyType = GyroTiltPropertyType::Transform;
    NodeChannel Channel = NodeChannel::AnchoredPosition;
    int Axis = 0;
    Vector2 OutputRange{-10.f, 10.f};
    std::optional<Vector2> ClampRange{};
    Color ColorFrom = Colors::White;
    Color ColorTo = Colors::White;
};

/// Moves and recolours widgets as the device is tilted sideways. Without a gyroscope it leaves them alone.
class GyroTiltEffect final : public Component {
public:
    float Smoothing = 8.f;
    float MaxTiltAngle = 25.f;
    bool AutoRecenter = false;
    float RecenterDelay = 1.f;
    float RecenterDuration = 2.f;
    float ClampSoftness = 0.35f;
    std::vector<GyroTiltTarget> Targets;

    /// Takes the present pose for the middle.
    void CacheBaseline();
    /// One frame of turning at this many radians a second.
    void Advance(float rotationRate, float seconds);

    static bool IsInputAvailable();
    /// In -1..1.
    float GetRelativeTilt() const;
    float Horizontal01() const { return _horizontal01; }
    float HingeAngle() const { return _hingeAngle; }

    /// Eases into the bounds instead of stopping at them.
    static float SoftClamp(float value, Vector2 range, float softness);

private:
    void OnEnable() override { CacheBaseline(); }
    void OnUpdate() override;
    void Recenter(float seconds);
    void Apply(const GyroTiltTarget& target) const;

    float _hingeAngle = 0.f;
    float _horizontal01 = 0.5f;
    float _recenterElapsed = 0.f;
};

} // namespace Corvel
