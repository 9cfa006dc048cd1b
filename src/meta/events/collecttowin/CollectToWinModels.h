#pragma once

#include "chests/ChestType.h"
#include "economy/CurrencyAmount.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// The kinds of collectible, one for each week's theme.
enum class CollectToWinIconType {
    Acorn = 0,
    AutumnLeaf = 1,
    Bat = 2,
    CandyCane = 3,
    Carrot = 4,
    Cherry = 5,
    ChristmasBall = 6,
    ChristmasSock = 7,
    Clover = 8,
    EasterEgg = 9,
    Eggplant = 10,
    Eyeball = 11,
    GreenLeaf = 12,
    Ham = 13,
    Honey = 14,
    HotCoco = 15,
    Mitten = 16,
    Pineapple = 17,
    Popsicle = 18,
    Potion = 19,
    Rocket = 20,
    Strawberry = 21,
    Watermelon = 22,
    Football = 23,
};

/// One prize of a milestone: a chest, or an amount of a currency. A new one holds neither.
struct CollectToWinPrizeModel {
    bool IsChest = false;
    std::optional<CurrencyAmount> Currency;
    ChestType ChestType = ChestType::Common;
};

/// A count of collectibles that pays its prizes.
struct CollectToWinMilestoneModel {
    int Requirement = 0;
    std::vector<CollectToWinPrizeModel> Prizes;
    /// From 0, the first milestone.
    int Tier = 0;
    bool IsClaimed = false;
};

/// From which week of the year a theme holds.
struct CollectToWinThemeWeekModel {
    int StartWeekNumber = 0;
    std::string ThemeId;
};

/// The colours, title and background of a week.
struct CollectToWinThemeModel {
    std::string id;
    std::string WinSpriteReference;
    Color PrimaryColor;
    Color SecondaryColor;
    Color ShadowColor;
    /// Pictures scattered behind the screen.
    std::vector<std::string> BackgroundIcons;

    const std::string& Id() const { return id; }
};

/// What lies about the matches in a week.
struct CollectToWinCollectibleModel {
    CollectToWinIconType iconType = CollectToWinIconType::Acorn;
    AssetReference templateReference;
    // Filled from the icon helper when a snapshot is taken.
    AssetReference IconReference;
    AssetReference GameplayIconReference;
    AssetReference SdfReference;
};

struct CollectToWinWeekModel {
    CollectToWinCollectibleModel collectible;
    int weekNumber = 0;
};

struct CollectToWinModel {
    std::vector<CollectToWinMilestoneModel> Milestones;
    std::vector<CollectToWinThemeWeekModel> Themes;
};

} // namespace Corvel
