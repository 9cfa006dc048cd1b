#pragma once

#include "online/simulation/bots/AIContextUser.h"

namespace Corvel::Simulation {

/// A point of an enemy's trail.
struct Prey {
    Entity Owner;
    FixedVector2 Point;
};

/// How a team-battle bot finds and judges enemy trails.
namespace PreySense {

inline constexpr Fixed PreyCheckRadius = 3;
/// The lead, in units, that a bot wants in any race.
inline constexpr Fixed BankRaceMargin = 2;

/// The nearest enemy trail in sight, or an exposed point of a massive one farther off.
std::optional<Prey> FindPrey(const AIContextUser& bot, Fixed seeDistance);
/// The owner of the first enemy trail close to the point.
Entity TryGetPreyNear(const AIContextUser& bot, FixedVector2 point);
/// A point on the prey's way home that the bot can be at first, when that is nearer than the prey's trail.
std::optional<FixedVector2> TryFindReturnNeck(const AIContextUser& bot, const Prey& prey);
/// The goal that takes the bot through the prey's trail.
FixedVector2 StrikePoint(const AIContextUser& bot, const Prey& prey);

/// Whether the bot gets to the prey before the prey's owner gets to the bot's trail.
bool CanWinTrailRace(const AIContextUser& bot, const Prey& prey);
bool IsBoosted(const Frame& frame, Entity player);
/// A trail that is about to take a lot of ground: a long one, or one along the wall.
bool HasMassiveTrail(const Frame& frame, Entity player);

} // namespace PreySense
} // namespace Corvel::Simulation
