#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/object/Object.h"

#include <optional>
#include <span>
#include <string>
#include <typeindex>

namespace Corvel {

class AvailabilityCondition;

/// One cohort's variant of a template, and when it is eligible.
struct VariantCohortEntry {
    std::string Cohort;
    /// Higher wins.
    int Priority = 0;
    AssetReference TemplateKey;
    /// Such as `typeid(ReskinnedPopupsConfig)`.
    std::optional<std::type_index> RequiredFeatureConfigType;
    Ref<AvailabilityCondition> AdditionalCondition;
};

struct VariantCohortResult {
    /// Nothing when the caller should use its default template.
    std::optional<AssetReference> CohortTemplate;
    std::string Cohort = "Default";
    /// Several eligible entries share the highest priority.
    bool HasConflict = false;
    /// The winning entry has no template.
    bool HasMissingTemplate = false;
};

/// Picks the one eligible variant of highest priority; a tie at the top, or none eligible, gives the default.
class VariantCohortSelector {
public:
    static bool IsAvailable(const VariantCohortEntry& entry);
    static VariantCohortResult Select(std::span<const VariantCohortEntry> cohorts);
};

} // namespace Corvel
