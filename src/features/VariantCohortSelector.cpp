/*
 * Finds the eligible variant of highest priority in one pass, and reports a tie or a missing
 * template through flags in the result.
 */
#include "features/VariantCohortSelector.h"

#include "meta/home/availability/CohortAvailability.h"

namespace Corvel {

bool VariantCohortSelector::IsAvailable(const VariantCohortEntry& entry) {
    return CohortAvailability::IsAvailable(entry.RequiredFeatureConfigType, entry.AdditionalCondition);
}

VariantCohortResult VariantCohortSelector::Select(std::span<const VariantCohortEntry> cohorts) {
    const VariantCohortEntry* best = nullptr;
    bool hasConflict = false;
    for (const VariantCohortEntry& entry : cohorts) {
        if (!IsAvailable(entry) || (best && entry.Priority < best->Priority)) {
            continue;
        }
        // Recomputed at each new best, so a higher entry clears an earlier tie: priorities 5, 5, 7
        // give the 7, while 7, 7, 5 stay in conflict.
        hasConflict = best && entry.Priority == best->Priority;
        best = &entry;
    }
    if (!best || hasConflict) {
        return {.HasConflict = hasConflict};
    }
    if (!best->TemplateKey.RuntimeKeyIsValid()) {
        return {.Cohort = best->Cohort, .HasMissingTemplate = true};
    }
    return {best->TemplateKey, best->Cohort};
}

} // namespace Corvel
