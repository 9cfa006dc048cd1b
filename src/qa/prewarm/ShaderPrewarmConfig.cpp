/*
 * Names an entry and decides whether it applies, from two optional requirements: with both set,
 * the label joins them with " + " and both must hold; with neither, it reads "Always Prewarmed"
 * and the entry is available.
 */
#include "qa/prewarm/ShaderPrewarmConfig.h"

#include "features/FeatureManager.h"

namespace Corvel {

std::string ConditionalPrewarmEntry::DisplayLabel() const {
    std::string label = RequiredFeatureConfigType ? TypeName(*RequiredFeatureConfigType) : "";
    if (AdditionalCondition) {
        label += (label.empty() ? "" : " + ") + AdditionalCondition->TypeName();
    }
    return label.empty() ? "Always Prewarmed" : label;
}

bool ConditionalPrewarmEntry::IsAvailable() const {
    return (!RequiredFeatureConfigType || FeatureManager::IsFeatureEnabled(*RequiredFeatureConfigType)) &&
           (!AdditionalCondition || AdditionalCondition->IsAvailable());
}

} // namespace Corvel
