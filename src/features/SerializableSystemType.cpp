/*
 * Translates between a feature's class and its remote key by searching the catalogue's slots in
 * either direction.
 */
#include "features/SerializableSystemType.h"

#include "features/FeatureConfiguration.h"

#include <algorithm>

namespace Corvel {

SerializableSystemType SerializableSystemType::Of(std::type_index configType) {
    const auto slots = FeatureConfiguration::Slots();
    const auto slot = std::ranges::find(slots, configType, &FeatureOverrideBinding::ConfigType);
    return {slot == slots.end() ? "" : std::string(slot->RemoteKey)};
}

// Resolves the name afresh on every call, and takes the first slot in catalogue order if several
// share the key.
std::optional<std::type_index> SerializableSystemType::SystemType() const {
    const auto slots = FeatureConfiguration::Slots();
    const auto slot = std::ranges::find(slots, QualifiedName, &FeatureOverrideBinding::RemoteKey);
    return slot == slots.end() ? std::nullopt : std::optional(slot->ConfigType);
}

} // namespace Corvel
