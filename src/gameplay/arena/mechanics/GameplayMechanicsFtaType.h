#pragma once

namespace Corvel {

/// What a first-time appearance counts: games played, or countries conquered.
enum class GameplayMechanicsFtaType { Games = 0, Levels = 1 };

} // namespace Corvel
