#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Object.h"

namespace Corvel {
class Node;
class Player;
class PlayerBase;
} // namespace Corvel

/// How props and powers paint and erase territory.
namespace Corvel::ZoneUtilities {

void DrawGivenShape(Player& player, PointSpan points, bool updatePercent, bool killPlayersInsideCreatedZone);
/// False, and nothing is drawn, without a player, a place or a radius.
bool CreateCircleZone(const Handle<Player>& player, Vector2 position, float radius, bool updatePercent,
                      bool killPlayersInsideCreatedZone);
bool CreateCircleZone(const Handle<Player>& player, const Handle<Node>& position, float radius, bool updatePercent,
                      bool killPlayersInsideCreatedZone);

bool CutCircleZone(const Handle<Player>& player, const Handle<Node>& circleCenter, float radius);
void CutZone(Player& player, PointSpan points);
/// For a shape around `origin`, which may lie far from its owner's zone.
void CutZone(Vector2 origin, PointSpan points, const Handle<PlayerBase>& owner, std::span<const int> excludePlayerIds);

} // namespace Corvel::ZoneUtilities
