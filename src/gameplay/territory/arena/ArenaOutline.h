#pragma once

#include "engine/math/Vector.h"

#include <vector>

/// Chooses the outline of the next arena from where the player stands in the game.
namespace Corvel::ArenaOutline {

bool IsOrganicLevelShapeEnabled();
bool IsCountry(bool forceRound);

/// At the size of the level. Empty when the arena is to be round.
std::vector<Vector2> Choose(bool forceRound);
std::vector<Vector2> Round(float radius);

} // namespace Corvel::ArenaOutline
