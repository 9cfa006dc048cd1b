#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Corvel {

/// Rewrites chest reward ids, so that what grants chests gives chests of cards while the powers are shown and the
/// older coin, gem and skin chests otherwise.
class ChestsAdapter {
public:
    static bool IsChestTap(std::string_view tapId);
    /// "chest_01" to "chest_03", and the coins, gems and skin chests.
    static bool IsLegacyChest(std::string_view tapId);
    static bool IsCharacterPowersChest(std::string_view tapId);
    static bool ShouldOfferPowersChest();
    static std::string ConvertLegacyChestToCharacter(std::string_view legacyChestTapId);
    static std::string FallbackCharacterChestToLegacy(std::string_view cpChestTapId);
    /// In place, over the chest ids among the rewards.
    static void SanitizeChestRewards(std::span<std::string> rewards);
};

} // namespace Corvel
