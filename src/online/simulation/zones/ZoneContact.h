#pragma once

#include "online/simulation/Frame.h"

/// Keeps the players' records of the zones that they stand in and touch.
namespace Corvel::Simulation::ZoneUtils {

void NotifyPlayerEnteredZone(Frame& frame, Entity player, Entity zone);
void NotifyPlayerExitedZone(Frame& frame, Entity player, Entity zone, int exitIndex);

/// Marks the zone destroyed. Whoever stands in it leaves it in the next contact step.
void DestroyZone(Frame& frame, Entity zone);
/// Marks the zone destroyed, and hands its owners and those who stand in it to another.
void AbsorbZone(Frame& frame, Entity absorbed, Entity survivor);

/// The players, not destroyed, whose current zone this is.
std::vector<Entity> OwnersOf(const Frame& frame, Entity zone);

/// Whether the player is drawing a trail from a zone that it still has.
bool IsPlayerOutsideZone(const Frame& frame, Entity player);
/// Whether the outline is a polygon, and the trail that the player may be drawing still starts on it.
bool IsTrailAndZoneCorrect(const Frame& frame, Entity player, PointSpan outline);

} // namespace Corvel::Simulation::ZoneUtils
