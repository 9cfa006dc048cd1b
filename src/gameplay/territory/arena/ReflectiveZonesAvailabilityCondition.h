#pragma once

#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// Offers a view only while zones can be reflective.
class ReflectiveZonesAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override { return ZonesTexturesReworkController::AreReflectiveZonesEnabled(); }
};

} // namespace Corvel
