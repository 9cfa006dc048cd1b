/*
 * Loads the shipped bot profiles, finds profiles and mappings by key, and replaces either list
 * from a JSON document. Shipped reads the asset and overwrites the parts of each profile that have
 * a preset of the same level. The setters go through ImportJsonToList, which swaps a list only
 * after the whole document has been parsed. They apply no presets, so profiles from a document are
 * used with the values written there.
 */
#include "gameplay/bots/profiles/BotProfileConfiguration.h"

#include "engine/data/JsonSerializer.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <optional>

namespace Corvel {
namespace {

// Copies the whole preset, so values that the element had of its own are lost. The loop does not
// stop at a match: of several presets with one level, the last wins.
template <class Element>
void ApplyPreset(const std::vector<Element>& presets, Element& element) {
    for (const Element& preset : presets) {
        if (preset.level == element.level) {
            element = preset;
        }
    }
}

template <class T>
struct ListWrapper {
    std::optional<std::vector<std::shared_ptr<T>>> target;
    CORVEL_FIELDS(target)
};

template <class T>
bool ImportJsonToList(std::vector<std::shared_ptr<T>>& list, std::string_view json, const std::string& typeName) {
    if (json.empty()) {
        Log::Error("Clipboard is empty. Please copy valid JSON data first.");
        return false;
    }
    try {
        auto wrapper = JsonSerializer::Deserialize<std::optional<ListWrapper<T>>>(json);
        // A missing target is told apart from an empty one: the first is refused, while the second
        // is accepted and empties the list.
        if (!wrapper || !wrapper->target) {
            Log::Error("Failed to deserialize JSON data. Please ensure it is in the correct format.");
            return false;
        }
        list = std::move(*wrapper->target);
    } catch (const JsonError& error) {
        Log::Error(std::string("Error parsing JSON: ") + error.what());
        return false;
    }
    // The lookups read a member through each pointer, so null entries must not stay in the list.
    std::erase(list, nullptr);
    Log::Info(typeName + " list imported from JSON.");
    return true;
}

} // namespace

void BehaviorTreeConfig::ApplyTo(BotProfileModel& profile) const {
    ApplyPreset(AggressionConfigs, profile.Aggression);
    ApplyPreset(PerceptionConfigs, profile.Perception);
    ApplyPreset(LoopSizeConfigs, profile.Looping);
}

BotProfileConfiguration BotProfileConfiguration::Shipped() {
    auto shipped = JsonSerializer::LoadAsset<BotProfileConfiguration>("config/bots/profiles.json");
    // The const covers only the pointer: the profile behind it is changed in place.
    for (const auto& profile : shipped.Profiles) {
        shipped.Presets.ApplyTo(*profile);
    }
    return shipped;
}

// Gives null if no profile has this category. The result shares ownership, so a profile in use
// outlives a later SetProfiles that drops it from the list.
BotProfile BotProfileConfiguration::GetProfileById(BotCategory category) const {
    const auto found = std::ranges::find(Profiles, category, &BotProfileModel::BotType);
    return found == Profiles.end() ? nullptr : *found;
}

PhasesMapping BotProfileConfiguration::GetPhasesMappingById(std::string_view mappingId) const {
    const auto found = std::ranges::find(PhasesMappings, mappingId, &ProfileMappingModel::Id);
    return found == PhasesMappings.end() ? nullptr : *found;
}

void BotProfileConfiguration::SetProfiles(std::string_view json) {
    if (ImportJsonToList(Profiles, json, "BotProfileModel")) {
        Log::Info("Bot profiles override set from JSON.");
    } else {
        Log::Error("Failed to set bot profiles override from JSON.");
    }
}

void BotProfileConfiguration::SetPhasesMappings(std::string_view json) {
    if (ImportJsonToList(PhasesMappings, json, "ProfileMappingModel")) {
        Log::Info("Phases mappings override set from JSON.");
    } else {
        Log::Error("Failed to set phases mappings override from JSON.");
    }
}

} // namespace Corvel
