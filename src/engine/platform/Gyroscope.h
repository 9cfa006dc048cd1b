#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace Corvel {

/// The device's turning.
class Gyroscope {
public:
    /// Radians a second about each axis. A desktop has no sensor, and answers nothing.
    static std::optional<Vector3> RotationRate() { return std::nullopt; }
};

} // namespace Corvel
