#pragma once

#include "gameplay/bots/profiles/ProfileMappingModel.h"

#include <string_view>

namespace Corvel {

/// The presets that the profiles of tree bots are put together from.
struct BehaviorTreeConfig {
    std::vector<AggressionProfileModel> AggressionConfigs;
    std::vector<PerceptionProfileModel> PerceptionConfigs;
    std::vector<LoopingProfileModel> LoopSizeConfigs;
    CORVEL_FIELDS(AggressionConfigs, PerceptionConfigs, LoopSizeConfigs)

    /// Replaces each element whose level has a preset.
    void ApplyTo(BotProfileModel& profile) const;
};

/// Every bot profile and mapping.
struct BotProfileConfiguration {
    /// From assets/config/bots/profiles.json.
    static BotProfileConfiguration Shipped();

    BehaviorTreeConfig Presets;
    std::vector<std::shared_ptr<BotProfileModel>> Profiles;
    std::vector<PhasesMapping> PhasesMappings;
    CORVEL_FIELDS(Presets, Profiles, PhasesMappings)

    // Of several with one key, the first.
    BotProfile GetProfileById(BotCategory category) const;
    PhasesMapping GetPhasesMappingById(std::string_view mappingId) const;

    // Each replaces its list by the "target" of a document. One that cannot be read is logged, and changes nothing.
    void SetProfiles(std::string_view json);
    void SetPhasesMappings(std::string_view json);
};

} // namespace Corvel
