#include "chests/cards/ChestsAdapter.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "engine/runtime/Log.h"

#include <array>
#include <utility>

namespace Corvel {

namespace {

constexpr std::string_view ChestPrefix = "chest_";

/// What follows the prefix, or the whole id when it does not hold one.
std::string_view Remainder(std::string_view tapId) {
    const std::size_t at = tapId.find(ChestPrefix);
    return at == std::string_view::npos ? tapId : tapId.substr(at + ChestPrefix.size());
}

} // namespace

bool ChestsAdapter::IsChestTap(std::string_view tapId) {
    return tapId.find(ChestPrefix) != std::string_view::npos;
}

bool ChestsAdapter::IsLegacyChest(std::string_view tapId) {
    if (!IsChestTap(tapId)) {
        return false;
    }
    const ChestType type = ChestPrize::StringToChestType(Remainder(tapId));
    return type == ChestType::Coins || type == ChestType::Gems || type == ChestType::Skin;
}

bool ChestsAdapter::IsCharacterPowersChest(std::string_view tapId) {
    if (!IsChestTap(tapId)) {
        return false;
    }
    const std::string_view remainder = Remainder(tapId);
    const ChestType type = ChestPrize::StringToChestType(remainder);
    return type >= ChestType::Common && type <= ChestType::Classic && ChestPrize::ChestTypeToString(type) == remainder;
}

bool ChestsAdapter::ShouldOfferPowersChest() {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    return characters && characters->CanShowPowers();
}

std::string ChestsAdapter::ConvertLegacyChestToCharacter(std::string_view legacyChestTapId) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> Map{
        {{"chest_01", "chest_common"}, {"chest_02", "chest_rare"}, {"chest_03", "chest_legendary"}}};
    for (const auto& [from, to] : Map) {
        if (legacyChestTapId == from) {
            return std::string(to);
        }
    }
    Log::Write(LogType::Warning, "Unknown legacy chest tap id " + std::string(legacyChestTapId));
    return std::string(legacyChestTapId);
}

std::string ChestsAdapter::FallbackCharacterChestToLegacy(std::string_view cpChestTapId) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> Map{{{"chest_common", "chest_01"},
                                                                                       {"chest_rare", "chest_02"},
                                                                                       {"chest_epic", "chest_02"},
                                                                                       {"chest_legendary", "chest_03"},
                                                                                       {"chest_classic", "chest_03"}}};
    for (const auto& [from, to] : Map) {
        if (cpChestTapId == from) {
            return std::string(to);
        }
    }
    Log::Write(LogType::Warning, "Unknown character powers chest tap id " + std::string(cpChestTapId));
    return std::string(cpChestTapId);
}

void ChestsAdapter::SanitizeChestRewards(std::span<std::string> rewards) {
    const bool offerPowers = ShouldOfferPowersChest();
    for (std::size_t i = rewards.size(); i-- > 0;) {
        std::string& reward = rewards[i];
        if (!IsChestTap(reward)) {
            continue;
        }
        if (reward == "chest_classic" && CharactersUtils::CanUseClassicChest()) {
            continue;
        }
        if (offerPowers && IsLegacyChest(reward)) {
            reward = ConvertLegacyChestToCharacter(reward);
        } else if (IsCharacterPowersChest(reward) && !offerPowers) {
            reward = FallbackCharacterChestToLegacy(reward);
        }
    }
}

} // namespace Corvel
