#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "gameplay/bots/profiles/BotProfileConfiguration.h"

#include <optional>

namespace Corvel {

/// Hands out the bots' profiles, and keeps the one mapping that new bots follow.
class BotProfileProvider final : public Object, public IService {
public:
    void OnServiceInitialize() override { Configuration(); }

    BotProfile GetProfileById(BotCategory category) { return Configuration().GetProfileById(category); }
    PhasesMapping GetMappingById(std::string_view mappingId) { return Configuration().GetPhasesMappingById(mappingId); }
    const PhasesMapping& GetCurrentMapping() const { return _currentMapping; }

    /// The living bots change over at once. While the tutorial's mapping is current, an ordinary one waits for its
    /// removal. An unknown id leaves no mapping current.
    void SetCurrentMappings(const std::string& mappingId, bool isTutorialMapping = false, bool isTeamBattle = false,
                            std::function<void()> onPhasesCompleted = {});
    void RemoveMappingById(const std::string& mappingId);
    void ResetMappingById(std::string_view mappingId);
    void ClearAllCurrentPhasesMappings() { _currentMapping = nullptr; }

    // These give every phase the same list.
    void UpdateCurrentMapping(const std::vector<BotCategory>& botProfiles);
    void UpdateMapping(std::string_view mappingId, const std::vector<BotCategory>& botProfiles);

private:
    /// With the remote overrides applied.
    BotProfileConfiguration& Configuration();
    void ResetAllBotProfiles() const;

    std::optional<BotProfileConfiguration> _configuration;
    PhasesMapping _currentMapping;
    std::string _tutorialID;
    std::string _waitingMappingID;
};

} // namespace Corvel
