#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the links in the settings. A blank one is not there.
struct SocialLinksConfig : FeatureConfig {
    std::string DiscordLink;
    std::string SupportLink;
    CORVEL_DERIVED_FIELDS(FeatureConfig, DiscordLink, SupportLink)
};

} // namespace Corvel
