/*
 * Names the pickup kinds and sorts them into chests, power-ups and counter groups with constexpr
 * functions that depend on the type alone.
 */
#pragma once

#include <cstdint>

namespace Corvel {

/// What can be picked up in the bonus round.
enum class BonusGamePrizeType : std::uint8_t {
    // The values are implicit and count up from 0, so inserting or moving an entry renumbers those
    // after it.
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

namespace BonusGamePrizeTypes {

// A range test on the declaration order: CP_Common is 9 and CP_Classic 13, so 9 to 13 are chests.
// A chest declared outside that run would be missed, and another kind placed inside it would count
// as one.
constexpr bool IsChest(BonusGamePrizeType type) {
    return type >= BonusGamePrizeType::CP_Common && type <= BonusGamePrizeType::CP_Classic;
}

constexpr bool IsPowerup(BonusGamePrizeType type) {
    return type == BonusGamePrizeType::Magnet || type == BonusGamePrizeType::Multiplier;
}

/// The kind under which the prize counter shows it.
constexpr BonusGamePrizeType CounterGroup(BonusGamePrizeType type) {
    switch (type) {
    case BonusGamePrizeType::CoinsSmall:
    case BonusGamePrizeType::CoinsBig:
    case BonusGamePrizeType::CoinsMedium:
        return BonusGamePrizeType::Coins;
    case BonusGamePrizeType::GemsMedium:
    case BonusGamePrizeType::GemsBig:
    case BonusGamePrizeType::GemsSmall:
        return BonusGamePrizeType::Gems;
    case BonusGamePrizeType::ClockBig:
        return BonusGamePrizeType::Clock;
    // Chests, power-ups and the plain kinds stand for themselves, so grouping a result again
    // changes nothing.
    default:
        return type;
    }
}

} // namespace BonusGamePrizeTypes

} // namespace Corvel
