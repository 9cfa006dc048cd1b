#pragma once

#include <array>
#include <optional>

namespace Corvel {

enum class EarlyProgressCurveMode { Linear, Smooth };

/// A rising curve from a real share to a larger one, which meets the real share again just short of the win.
class EarlyProgressInterpolationCurve {
public:
    /// None unless the knot lies on or above the diagonal, and before that meeting.
    static std::optional<EarlyProgressInterpolationCurve>
    TryCreate(float midReal, float midShown, EarlyProgressCurveMode mode = EarlyProgressCurveMode::Smooth);

    /// Never less than the real share.
    float Shown01(float real01) const;

private:
    static constexpr std::size_t KnotCount = 4;

    float Width(std::size_t segment) const { return _x[segment + 1] - _x[segment]; }
    float Secant(std::size_t segment) const { return (_y[segment + 1] - _y[segment]) / Width(segment); }
    float InteriorSlope(std::size_t knot) const;
    float EndSlope(std::size_t outer, std::size_t inner) const;
    float Evaluate(float x) const;

    std::array<float, KnotCount> _x{};
    std::array<float, KnotCount> _y{};
    std::array<float, KnotCount> _tangents{};
    bool _linear = false;
};

} // namespace Corvel
