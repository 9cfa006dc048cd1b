#pragma once

namespace Corvel {

/// The kinds of chest. Amounts of `Currency::CHEST` carry these numbers.
enum class ChestType {
    Coins = 0,
    Gems = 1,
    Skin = 2,
    Common = 3,
    Rare = 4,
    Epic = 5,
    Legendary = 6,
    CommonNewChar = 7,
    RareNewChar = 8,
    EpicNewChar = 9,
    LegendaryNewChar = 10,
    CommonFtue = 11,
    Classic = 12,
};

} // namespace Corvel
