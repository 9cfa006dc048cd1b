#pragma once

namespace Corvel::Sdk {

/// Reports advertising revenue to the value-optimisation campaign.
// TODO(sdk): the stored sum, its configuration and the impression events
class FacebookValueOptimizationCampaignManager {
public:
    static FacebookValueOptimizationCampaignManager& Instance() {
        static FacebookValueOptimizationCampaignManager instance;
        return instance;
    }

    void Init() {}
};

} // namespace Corvel::Sdk
