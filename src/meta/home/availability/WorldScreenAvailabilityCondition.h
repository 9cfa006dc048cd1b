#pragma once

#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// The map is offered once a country is owned, outside the chapter progression.
class WorldScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

} // namespace Corvel
