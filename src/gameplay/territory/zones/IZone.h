#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

/// What scanners and the zones registry see of any zone.
// TODO(gameplay/territory/zones): the owner, whether it is destroyed, and the fill renderer.
class IZone {
public:
    virtual ~IZone() = default;

    virtual bool IsPointInside(Vector2 point) const = 0;
};

} // namespace Corvel
