/*
 * Lists the economy ids that the powers' configuration refers to, rewards in one method and costs
 * in the other. The upgrade costs come from the characters manager and are left out when there is
 * none, while the remaining ids come from this configuration's own lists.
 */
#include "powers/core/CharacterPowersConfig.h"

#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"

namespace Corvel {

std::vector<std::string> CharacterPowersConfig::DebugTapIds() const {
    return {FreeDealsTaps.begin(), FreeDealsTaps.end()};
}

std::vector<std::string> CharacterPowersConfig::DebugSinkIds() const {
    std::vector<std::string> ids;
    if (const auto characters = ServiceController::TryGet<CharactersManager>()) {
        for (const CharacterRarityConfig& rarity : characters->GetCharactersConfiguration().RarityConfigs) {
            for (const std::string* id : {&rarity.CoinsRequiredBaseSinkId, &rarity.CoinsRequiredIncrementSinkId,
                                          &rarity.GemsRequiredBaseSinkId, &rarity.GemsRequiredIncrementSinkId}) {
                if (!id->empty()) {
                    ids.push_back(*id);
                }
            }
        }
    }
    // Duplicates are kept: with the default lists, ge_10 is added once for a card offer and again
    // for a chest.
    ids.insert(ids.end(), PaidCardOffersSinks.begin(), PaidCardOffersSinks.end());
    ids.insert(ids.end(), ChestBuySinks.begin(), ChestBuySinks.end());
    return ids;
}

} // namespace Corvel
