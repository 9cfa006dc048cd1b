#pragma once

#include "engine/data/Json.h"

namespace Corvel {

/// The game's own fields of the driver's `state`: `screen`, `popups`, `currencies` and `match`.
Json ReportGame();

} // namespace Corvel
