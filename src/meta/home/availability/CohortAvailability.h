#pragma once

#include "engine/object/Object.h"

#include <optional>
#include <typeindex>

namespace Corvel {

class AvailabilityCondition;

/// Decides whether a view or a variant is offered.
class CohortAvailability {
public:
    /// True when the feature is enabled and the condition holds; either may be absent.
    static bool IsAvailable(std::optional<std::type_index> requiredFeatureConfigType,
                            const Ref<AvailabilityCondition>& condition);
};

} // namespace Corvel
