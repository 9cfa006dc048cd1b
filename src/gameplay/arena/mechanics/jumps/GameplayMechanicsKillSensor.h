#pragma once

#include "gameplay/match/player/DeathReason.h"

namespace Corvel {

class Player;

/// Finds the opponents around a player that lands or comes up. Those who are jumping themselves are out of its reach.
namespace GameplayMechanicsKillSensor {

/// Whether the circle touches an opponent's body, or its trail.
bool TouchesBody(const Player& owner, float radius);
bool TouchesTrail(const Player& owner, float radius);
/// Kills whoever is touched either way, and answers whether anybody died.
bool KillTargets(Player& owner, float radius, DeathReason reason);

} // namespace GameplayMechanicsKillSensor

} // namespace Corvel
