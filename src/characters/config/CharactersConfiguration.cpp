/*
 * Looks up character and rarity settings, picks a random character, loads the lists from JSON and
 * checks them for mistakes. Lookups and picks hand out pointers into the configuration's own
 * lists, so a pointer must not be kept across InitializeFromJson, which replaces them. IsDataValid
 * joins the two lists by looking up the rarity of each character.
 */
#include "characters/config/CharactersConfiguration.h"

#include "characters/config/FindLogged.h"
#include "engine/data/JsonMapping.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "utils/collections/RandomPick.h"

#include <set>

namespace Corvel {

std::string CharactersConfiguration::ShippedJson() {
    return JsonMapping::ParseAsset("config/characters.json").Dump();
}

const CharacterConfig* CharactersConfiguration::GetCharacterConfig(std::string_view characterId) const {
    return FindLogged(CharacterConfigs, &CharacterConfig::CharacterId, characterId,
                      "CharacterConfig not found for characterId: ");
}

const CharacterRarityConfig* CharactersConfiguration::GetRarityConfig(CharacterRarityType rarity) const {
    return FindLogged(RarityConfigs, &CharacterRarityConfig::Rarity, rarity, "RarityConfig not found for rarity: ");
}

const CharacterConfig* CharactersConfiguration::GetRandomCharacterConfig(std::string_view excludeCharacterId) const {
    std::vector<const CharacterConfig*> candidates;
    // Iterates by reference because the addresses are kept; a copy would leave dangling pointers.
    // An excluded id that matches nobody leaves the whole list to pick from.
    for (const CharacterConfig& config : CharacterConfigs) {
        if (config.CharacterId != excludeCharacterId) {
            candidates.push_back(&config);
        }
    }
    if (candidates.empty()) {
        VandorLogger::LogError(fmt::format("No character configs available after filtering by excludeCharacterId: {}",
                                           excludeCharacterId));
    }
    return Random::PickOrDefault(candidates);
}

void CharactersConfiguration::InitializeFromJson(std::string_view json) {
    // Works on a copy, so an exception while parsing leaves the current configuration as it was.
    // Fields other than the two lists start from their present values, and the lists are emptied
    // so that old entries can't mix with the new ones.
    CharactersConfiguration parsed = *this;
    parsed.CharacterConfigs.clear();
    parsed.RarityConfigs.clear();
    JsonSerializer::Populate(Json::Parse(json), parsed);
    *this = std::move(parsed);
}

bool CharactersConfiguration::IsDataValid() const {
    bool isValid = true;
    // Logs a problem and carries on, so one run reports many mistakes instead of stopping at the
    // first.
    const auto require = [&isValid](bool holds, const std::string& problem) {
        if (!holds) {
            VandorLogger::LogError(problem);
            isValid = false;
        }
    };
    std::set<std::string> seen;
    for (const CharacterConfig& character : CharacterConfigs) {
        const std::string& id = character.CharacterId;
        // insert() reports false in .second when the id is already there, so the second holder of
        // an id is the one reported.
        require(seen.insert(id).second, "Duplicate characterId: " + id);
        require(!id.empty(), "CharacterId is empty for characterId: " + id);
        require(!character.FirstViewId().empty(), "CharacterViewId is empty for characterId: " + id);
        require(!character.PowerTypes.empty(), "No powers defined for characterId: " + id);
        require(std::ranges::count(character.PowerTypes, PowerType::None) == 0,
                "PowerType.None is not allowed for characterId: " + id);
        if (const CharacterRarityConfig* rarity = GetRarityConfig(character.Rarity)) {
            // One power for the start and one for each evolution: two evolution levels call for 3
            // power types. The result is at least 1, so an empty power list fails here as well as
            // above.
            const std::size_t expected = rarity->EvolutionsLevels.size() + 1;
            require(character.PowerTypes.size() == expected,
                    fmt::format("PowerTypes count mismatch for characterId: {}. Expected: {}, Actual: {}", id, expected,
                                character.PowerTypes.size()));
            require(rarity->MaxLevel >= 1,
                    FormatText("MaxLevel must be greater than 0 for rarity: {0}", character.Rarity));
        } else {
            // Only the flag is set here, since GetRarityConfig was already given the message for a
            // missing rarity.
            isValid = false;
        }
        require(character.ChargeRequirement > 0.f, "ChargeRequirement must be greater than 0 for characterId: " + id);
        if (character.ActiveDuration <= 0.f) {
            VandorLogger::LogError("ActivePowerDuration must be greater than 0 for characterId: " + id);
        }
    }
    return isValid;
}

} // namespace Corvel
