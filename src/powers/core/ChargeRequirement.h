#pragma once

#include <string_view>

namespace Corvel {

class CharacterController;

/// The charge time of a character: its own requirement, unless the remote configuration overrides it for all.
/// Without that configuration it warns, naming the charger, and keeps the character's own.
float ChargeRequirementSeconds(const CharacterController& character, std::string_view chargerName);

} // namespace Corvel
