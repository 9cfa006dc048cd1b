#pragma once

#include <cstdint>

namespace Corvel {

/// What can be picked up in the bonus round.
enum class BonusGamePrizeType : std::uint8_t {
    Coins,
    Gems,
    CoinsSmall,
    CoinsBig,
    GemsMedium,
    GemsBig,
    ClockBig,
    CoinsMedium,
    Clock,
    CP_Common,
    CP_Rare,
    CP_Epic,
    CP_Legendary,
    CP_Classic,
    GemsSmall,
    Magnet,
    Multiplier,
};

} // namespace Corvel
