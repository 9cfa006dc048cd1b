#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the invite-friends popup.
struct FakeInviteConfig : GatedFeatureConfig, IEconomyFeature {
    FakeInviteConfig() { IsEnabled = true; }

    /// A negative count never opens it unasked.
    int AutoShowAfterGames = 10;
    std::string Tap = "ge_02";
    std::string Link;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, AutoShowAfterGames, Tap, Link)

    std::vector<std::string> DebugTapIds() const override { return {Tap}; }
};

} // namespace Corvel
