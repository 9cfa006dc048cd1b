#pragma once

#include "online/simulation/Frame.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"

/// Who is on whose side. A missing entity or component answers no.
namespace Corvel::Simulation::TeamUtils {

using TeamBattleSeatUtils::ResolveComposition;

/// A point this close to a team's zone still counts as on its ground.
inline constexpr Fixed AnchorReconnectThreshold = 0.5_fx;

/// True when teams have more than one player each.
bool UsesTeamRules(const Frame& frame);
/// The seat that the host gave a player of a team battle.
std::optional<TeamBattleSeat> TryResolveSeat(const Frame& frame, Entity player);
std::optional<int> TeamOf(const Frame& frame, Entity player);
/// The player's team, but only while team rules are in force.
std::optional<int> TeamUnderRules(const Frame& frame, Entity player);
/// Nobody is its own teammate.
bool AreSameTeam(const Frame& frame, Entity a, Entity b);
/// The zone's own team, or else its owner's.
std::optional<int> TryGetZoneTeam(const Frame& frame, Entity zone);
/// Active, and not waiting for a revive.
bool IsLiving(const Frame& frame, Entity player);

/// The team's zones that are not destroyed and have an outline, in entity order.
std::vector<Entity> ZonesOf(const Frame& frame, int teamId);
/// The first of the largest; none for a team without ground.
Entity LargestZoneOf(const Frame& frame, int teamId);
/// The first of the team's zones that contains the point, or comes within `tolerance` of it.
Entity TryFindContainingTeamZone(const Frame& frame, int teamId, FixedVector2 point, Fixed tolerance = 0,
                                 Entity excluded = {});
bool IsTrailUnderFriendlyArea(const Frame& frame, Entity trailPlayer, FixedVector2 hitPosition);
/// A respawn point near the middle of the team's largest zone.
std::optional<FixedVector2> TryPickTeamTerritoryCenter(const Frame& frame, Entity player);

/// A faster enemy counts as nearer. The largest Fixed when there is none.
Fixed NearestEnemyDistanceSq(const Frame& frame, int selfTeamId, FixedVector2 position);
/// From 0 to 1: how much a bot that plays beside the humans, against bots only, holds back.
Fixed BotHandicap(const Frame& frame, Entity bot);
/// The handicap as other bots know it: zero unless they are aware of it.
Fixed VictimSoftness(const Frame& frame, Entity victim);
Fixed TeamSoftness(const Frame& frame, int teamId);

} // namespace Corvel::Simulation::TeamUtils
