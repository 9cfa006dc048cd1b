#pragma once

#include "engine/scene/Node.h"

/// The layers that the nodes of a match lie on.
namespace Corvel::GameLayers {

constexpr int Zone = 6;
/// The local player's trail.
constexpr int PlayerTrail = 7;
/// Drawn only during a match.
constexpr int IngameOnly = 8;
/// The bots' trails, which block their paths.
constexpr int AstarObstacle = 9;
/// The arena's walls.
constexpr int Playground = 11;

constexpr LayerMask TrailsMask = LayerBit(PlayerTrail) | LayerBit(AstarObstacle);

} // namespace Corvel::GameLayers
