#pragma once

#include "engine/data/Fields.h"
#include "engine/data/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// One group of players who meet the game with some features set otherwise.
struct FeatureCohort {
    std::string Name;
    /// The share of new installs that join it, against the sum of all weights; 0 or less takes none.
    int Weight = 0;
    /// Laid over the feature records, by the same keys as the remote configuration.
    Json Patch = Json::MakeObject();

    CORVEL_FIELDS(Name, Weight, Patch)
};

/// The cohorts of the remote configuration. The first is the control group.
struct FeatureCohortsConfig {
    static constexpr std::string_view ClassName = "Corvel.Features.Cohorts.FeatureCohortsConfig";

    std::vector<FeatureCohort> Cohorts;

    CORVEL_FIELDS(Cohorts)
};

} // namespace Corvel
