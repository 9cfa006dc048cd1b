#pragma once

namespace Corvel {

/// What can be owned, granted or paid. The names are also storage keys and sprite names.
enum class Currency {
    None = 0,
    /// Coins.
    CO = 1,
    /// Gems.
    GE = 2,
    FREE = 4,
    SKIN_COMMON_TOKEN = 5,
    /// A store purchase.
    IAP = 6,
    /// A rewarded video.
    RV = 7,
    SKIN_RARE_TOKEN = 8,
    /// Coins, as a percentage of the world's hourly yield.
    CO_Multiplier = 9,
    SKIN_SPECIAL_TOKEN = 10,
    SKIN_EPIC_TOKEN = 11,
    /// The quantity is the chest's type.
    CHEST = 12,
    NO_ADS = 13,
    XP = 14,
    /// The chapter season's currency.
    PNT_CHPT_1 = 15,
};

} // namespace Corvel
