#pragma once

namespace Corvel {

class IPlayer;

/// Whether a player is in a state to fire its powers: present, alive, not in a pump tower and not jumping.
bool CanPlayerFirePowers(const IPlayer& player);
/// The same, for the automatic triggers, which also want a skin of a character with powers.
bool CanPowerSkinFire(const IPlayer& player);

} // namespace Corvel
