#pragma once

#include "engine/assets/AssetReference.h"
#include "meta/home/availability/AvailabilityCondition.h"

#include <optional>
#include <typeinfo>
#include <vector>

namespace Corvel {

/// Materials that are prewarmed together, if their feature is on and their condition holds.
struct ConditionalPrewarmEntry {
    std::vector<AssetReference> MaterialReferences;
    /// The class of the feature's configuration.
    const std::type_info* RequiredFeatureConfigType = nullptr;
    Ref<AvailabilityCondition> AdditionalCondition{};

    std::string DisplayLabel() const;
    /// It has to wait for the remote configuration.
    bool IsFeatureEntry() const { return RequiredFeatureConfigType || AdditionalCondition; }
    bool IsAvailable() const;
};

/// What the shader prewarmer draws.
struct ShaderPrewarmConfig {
    /// The canvas's shaders, by name.
    std::vector<std::string> UiShaderVariantCollection;
    std::vector<ConditionalPrewarmEntry> Entries;
};

} // namespace Corvel
