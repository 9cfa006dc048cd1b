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
/// A player's head, which meets other heads and whatever can be picked up or entered.
constexpr int PlayerHead = 10;
/// The arena's walls.
constexpr int Playground = 11;
/// The circle that keeps a player inside the walls.
constexpr int PlayerWall = 12;
/// The circle with which a player cuts trails.
constexpr int PlayerKill = 13;
/// The circle by which a shield's rim keeps a player out.
constexpr int ShieldedAreaPlayerCollider = 14;
/// The rims of shields.
constexpr int ShieldedAreaRim = 15;

constexpr LayerMask TrailsMask = LayerBit(PlayerTrail) | LayerBit(AstarObstacle);

/// Tells the physics which layers meet.
void ApplyCollisionMatrix();

} // namespace Corvel::GameLayers
