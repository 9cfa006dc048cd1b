#pragma once

#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"

#include <string_view>

/// Reads the text of a mechanics plan. docs/arena-mechanics.md describes the format.
namespace Corvel::GameplayMechanicsJsonParser {

/// `defaults` with every enabled block of `json` laid over it. What cannot be read is skipped with a warning.
GameplayMechanicsResolvedConfig Parse(std::string_view json, GameplayMechanicsResolvedConfig defaults = {});

} // namespace Corvel::GameplayMechanicsJsonParser
