#pragma once

#include "online/lockstep/ai/BehaviourState.h"
#include "online/lockstep/math/RandomStream.h"
#include "online/simulation/model/Input.h"
#include "online/simulation/paths/Edge.h"

namespace Corvel::Simulation {

using Lockstep::BehaviourAgent;
using Lockstep::BehaviourBlackboard;

/// A player steered by the simulation itself, through the same code as a joystick's.
struct Bot {
    Simulation::Input Input;
    Lockstep::RandomStream Rng;
};

/// The reaction times and wobbles that make a team-battle bot play like a person.
struct BotHumanizer {
    static constexpr int NotWaiting = -1;

    Fixed Overshoot;
    int ThreatReadyTick = NotWaiting;
    int SightReadyTick = NotWaiting;
    bool Threatened = false;
    int RelaunchReadyTick = 0;
    FixedVector2 RailLastPosition;
    int RailBlockedTicks = 0;
    int RailEscapeTicks = 0;
};

enum class NavigationAgentState : std::uint8_t { RequestedPath, FollowingPath, ReachedTarget, FailedRequest };

/// A bot's plan: a queue of goals, and the path to the first of them.
struct NavigationAgent {
    int CurrentWaypointIndex = 0;
    /// A new agent has no goal to ask a path for, so it starts out as one that has arrived.
    NavigationAgentState State = NavigationAgentState::ReachedTarget;
    FrameList<FixedVector2> Targets;
    FrameList<FixedVector2> Waypoints;

    /// The tree asks for the path to the first goal on its next pass.
    void SetTargets(PointList targets) {
        Targets = std::move(targets);
        State = NavigationAgentState::ReachedTarget;
    }

    bool HasPlan() const { return State != NavigationAgentState::FailedRequest && !Targets.empty(); }
};

/// Which of the 4 x 4 subtiles of one paths-grid cell lie close to a bot's own trail.
struct NavCellBlock {
    std::int64_t CellIdPacked = 0;
    std::uint16_t OwnBlockedMask = 0;
    std::uint8_t Version = 0;
};

struct OwnNavOverlay {
    FrameList<NavCellBlock> Blocks;
};

struct NavOverlayUpdateQueue {
    FrameList<Edge> EdgeAdds;
    FrameList<Entity> Clears;
    std::uint32_t OverlayVersion = 0;
};

} // namespace Corvel::Simulation
