/*
 * Builds the bot profile configuration on first use, the shipped set with any non-empty remote
 * documents laid over it, and tracks which phase mapping is current. A tutorial mapping holds its
 * place: an ordinary mapping requested meanwhile is parked, and removing the tutorial's id lets
 * the parked one take over. Mappings are handled through shared pointers, and the update methods
 * edit the phases through them.
 */
#include "gameplay/bots/profiles/BotProfileProvider.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/profiles/BotProfileConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

namespace Corvel {
namespace {

void FillPhases(const PhasesMapping& mapping, const std::vector<BotCategory>& botProfiles) {
    if (!mapping) {
        return;
    }
    for (PhaseProfileModel& phase : mapping->Phases) {
        phase.Profiles = botProfiles;
    }
}

} // namespace

BotProfileConfiguration& BotProfileProvider::Configuration() {
    if (_configuration) {
        return *_configuration;
    }
    _configuration = BotProfileConfiguration::Shipped();
    // Read once, when the configuration is first built; later calls return the cached one above.
    const BotProfileConfig& remote = FeatureManager::Configuration().BotProfile.Config();
    if (!remote.ProfilesJson.Text.empty()) {
        _configuration->SetProfiles(remote.ProfilesJson.Text);
    }
    if (!remote.MappingJson.Text.empty()) {
        _configuration->SetPhasesMappings(remote.MappingJson.Text);
    }
    return *_configuration;
}

void BotProfileProvider::SetCurrentMappings(const std::string& mappingId, bool isTutorialMapping, bool isTeamBattle,
                                            std::function<void()> onPhasesCompleted) {
    if (isTutorialMapping) {
        _tutorialID = mappingId;
    } else if (!isTeamBattle && !_tutorialID.empty()) {
        // Only the latest request is kept: asking for "Easy" and then "Hard" during the tutorial
        // leaves "Hard" to take over. A team battle's mapping does not wait.
        _waitingMappingID = mappingId;
        return;
    } else if (_currentMapping && _currentMapping->Id == mappingId) {
        // Setting the same mapping again must not restart its turns or replace its completion
        // callback.
        return;
    }
    _currentMapping = GetMappingById(mappingId);
    if (_currentMapping) {
        // The first phase starts over before the living bots are handed the mapping.
        _currentMapping->Initialize();
        ResetAllBotProfiles();
        _currentMapping->OnMappingCompleted = std::move(onPhasesCompleted);
    }
}

void BotProfileProvider::RemoveMappingById(const std::string& mappingId) {
    // Before the waiting mapping takes over, which may have the same id.
    if (_currentMapping && _currentMapping->Id == mappingId) {
        _currentMapping = nullptr;
    }
    if (mappingId != _tutorialID) {
        return;
    }
    // Cleared first, or SetCurrentMappings would see a tutorial still running and park the mapping
    // again.
    _tutorialID.clear();
    if (!_waitingMappingID.empty()) {
        SetCurrentMappings(std::exchange(_waitingMappingID, {}));
    }
}

void BotProfileProvider::ResetMappingById(std::string_view mappingId) {
    if (const PhasesMapping mapping = GetMappingById(mappingId)) {
        mapping->ResetMapping();
    }
}

void BotProfileProvider::UpdateCurrentMapping(const std::vector<BotCategory>& botProfiles) {
    FillPhases(_currentMapping, botProfiles);
}

void BotProfileProvider::UpdateMapping(std::string_view mappingId, const std::vector<BotCategory>& botProfiles) {
    FillPhases(GetMappingById(mappingId), botProfiles);
}

void BotProfileProvider::ResetAllBotProfiles() const {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    if (!roster) {
        return;
    }
    for (const Handle<Player>& bot : roster->LivingBots()) {
        if (const auto& brain = bot->GetGameplayAIController(); brain && brain->IsActive()) {
            brain->RefreshPhasesMapping(_currentMapping);
        }
    }
}

} // namespace Corvel
