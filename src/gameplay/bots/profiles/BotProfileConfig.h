#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

namespace Corvel {

/// The remote configuration of the bots' profiles. Each document that is given replaces the shipped list.
struct BotProfileConfig : FeatureConfig {
    JsonText ProfilesJson;
    JsonText MappingJson;
    CORVEL_DERIVED_FIELDS(FeatureConfig, ProfilesJson, MappingJson)
};

} // namespace Corvel
