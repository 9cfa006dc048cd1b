#pragma once

#include "features/FeatureManager.h"
#include "features/SerializableSystemType.h"
#include "meta/home/availability/AvailabilityCondition.h"

#include <algorithm>
#include <vector>

namespace Corvel {

struct FeatureRequirement {
    SerializableSystemType RequiredFeatureConfigType;
};

/// Holds when every one of some features is enabled. With none listed it never does.
class AllFeaturesEnabledCondition final : public AvailabilityCondition {
public:
    std::vector<FeatureRequirement> Requirements;

    bool IsAvailable() const override {
        const auto isMet = [](const FeatureRequirement& requirement) {
            const auto type = requirement.RequiredFeatureConfigType.SystemType();
            return type && FeatureManager::IsFeatureEnabled(*type);
        };
        return !Requirements.empty() && std::ranges::all_of(Requirements, isMet);
    }
};

} // namespace Corvel
