#pragma once

#include "online/lockstep/ai/BehaviourTree.h"
#include "online/simulation/Frame.h"

namespace Corvel::Simulation {

using Lockstep::NodeStatus;

/// A waypoint counts as reached within this distance, so goals are placed this far past what the bot must cross.
inline constexpr Fixed ReachRadius = 2;

/// The blackboard that both trees use. Everything starts false.
namespace BotKeys {

inline constexpr Lockstep::FlagKey HasEnemyInSight{0};
inline constexpr Lockstep::FlagKey IsHunting{1};
inline constexpr Lockstep::FlagKey HasThreat{2};
inline constexpr Lockstep::FlagKey EnemyNear{3};
inline constexpr Lockstep::PointKey EnemyPosition{0};

} // namespace BotKeys

/// One bot as the nodes of its tree see it.
struct AIContextUser {
    const Frame& Match;
    Entity Self;
    const Transform2D& Transform;
    NavigationAgent& Agent;
    Lockstep::RandomStream& Rng;
    BehaviourBlackboard& Board;
    /// None outside a team battle.
    BotHumanizer* Humanizer;

    FixedVector2 Position() const { return Transform.Position; }
    const ArenaConfig& Arena() const { return Match.Arena(); }
    Entity OwnTrail() const { return Match.GetOrDefault<PlayerOwnedEntities>(Self).TrailEntity; }
    Entity OwnZone() const { return Match.GetOrDefault<PlayerOwnedEntities>(Self).ZoneEntity; }
    /// Empty while the bot is at home.
    PointSpan TrailPoints() const { return Match.TrailsGrid().GetPoints(OwnTrail()); }
    PointSpan ZonePoints() const { return Match.ZonesGrid().GetPoints(OwnZone()); }
    FixedVector2 ZoneCenter() const { return Match.GetOrDefault<Zone>(OwnZone()).Bounds.Center(); }
};

using BotTree = Lockstep::BehaviourTree<AIContextUser>;

} // namespace Corvel::Simulation
