#pragma once

#include <string_view>

namespace Corvel {

class CharacterController;

/// The charge time of a character: its own requirement, unless the remote configuration overrides it for all.
/// Without that configuration it warns, naming the charger, and keeps the character's own.
float ChargeRequirementSeconds(const CharacterController& character, std::string_view chargerName);

/// Whether a charger that counts time may add to the charge in this frame: the player plays, and the powers are
/// neither on nor full. While they are, `elapsed` starts again from 0.
bool CanChargeByTime(const CharacterController& character, float& elapsed);
/// Adds this frame's time to `elapsed` and sets the charge from it, at most full.
void ChargeByTime(const CharacterController& character, float& elapsed, float requirement, float multiplier);
/// Empties the charge after an activation.
void ResetChargeByTime(const CharacterController& character, float& elapsed);

} // namespace Corvel
