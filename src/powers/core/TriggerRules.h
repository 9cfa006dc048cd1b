#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class IPlayer;
class Player;

/// Whether a player is in a state to fire its powers: present, alive, not in a pump tower and not jumping.
bool CanPlayerFirePowers(const IPlayer& player);
/// The same, for the automatic triggers, which also want a skin of a character with powers.
bool CanPowerSkinFire(const IPlayer& player);
/// Whether `other` is another player than `self`, alive, within `distance` of `position` (where `self` stands).
bool IsLiveRivalNear(const Player& other, const IPlayer& self, Vector3 position, float distance);

} // namespace Corvel
