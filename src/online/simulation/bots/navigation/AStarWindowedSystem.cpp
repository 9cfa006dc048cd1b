/*
 * Answers path requests of bots by searching a square window of fine cells centred on the bot. A
 * request is the agent's RequestedPath state. FillWindow first opens the cells inside the arena
 * and closes those that the bot's own trail blocks; then FindPath turns the steps found into world
 * positions and moves the state on. One search grid serves all bots in turn, so it has to be
 * refilled before each search.
 */
#include "online/simulation/bots/navigation/AStarWindowedSystem.h"

#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/navigation/SubtileUtils.h"

namespace Corvel::Simulation {
namespace {

using SubtileUtils::FineCells;

Lockstep::GridPosition InWindow(const IntBounds& window, GridCellId cell) {
    return {cell.X - window.Min.X, cell.Y - window.Min.Y};
}

} // namespace

void AStarWindowedSystem::OnInit(Frame& frame) {
    // The mask is built once, with the fine cell size, so that its cells match those of the
    // window.
    _insideMask = frame.Arena().BuildInsideMask(FineCells.CellSize.X);
}

void AStarWindowedSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    for (const Entity bot : frame.Filter<NavigationAgent, OwnNavOverlay, Transform2D>()) {
        auto& agent = frame.Get<NavigationAgent>(bot);
        if (agent.State != NavigationAgentState::RequestedPath) {
            continue;
        }
        // FindPath reads the front target, so an empty list must not get that far.
        if (agent.Targets.empty()) {
            SimulationLog::Error("[AStarWindowedSystem] tick {}: No targets for agent {}", frame.Number(), bot);
        } else {
            FindPath(frame.Get<Transform2D>(bot).Position, frame.Get<OwnNavOverlay>(bot), agent);
        }
    }
}

void AStarWindowedSystem::FillWindow(const IntBounds& window, const OwnNavOverlay& overlay) {
    // Writes both open and closed cells, which wipes what the previous bot left. The trail blocks
    // have to come after it, or this pass would open them again.
    window.ForEach([&](GridCellId cell) { _search.SetOpen(InWindow(window, cell), _insideMask.Contains(cell)); });
    for (const NavCellBlock& block : overlay.Blocks) {
        for (int subtile = 0; subtile < SubtileUtils::PerCell; ++subtile) {
            const GridCellId cell = SubtileUtils::FineCellOf(GridCellId::Unpack(block.CellIdPacked), subtile);
            if ((block.OwnBlockedMask >> subtile & 1) != 0 && window.Contains(cell)) {
                _search.SetOpen(InWindow(window, cell), false);
            }
        }
    }
}

void AStarWindowedSystem::FindPath(FixedVector2 position, const OwnNavOverlay& overlay, NavigationAgent& agent) {
    const GridCellId start = FineCells.CellOf(position);
    // With the bot in column 100 the window runs from 77 to 122: 23 cells on the low side, 22 on
    // the high side.
    const GridCellId origin{start.X - WindowCells / 2, start.Y - WindowCells / 2};
    const IntBounds window{origin, {origin.X + WindowCells - 1, origin.Y + WindowCells - 1}};
    FillWindow(window, overlay);

    // A goal outside the window is pulled to its edge, so the path may end short of the target:
    // column 160 becomes 122 in the window from 77 to 122.
    const GridCellId goal = window.Clamp(FineCells.CellOf(agent.Targets.front()));
    agent.Waypoints.clear();
    for (const Lockstep::GridPosition step : _search.FindPath(InWindow(window, start), InWindow(window, goal))) {
        agent.Waypoints.push_back(FineCells.CenterOf({origin.X + step.Column, origin.Y + step.Row}));
    }
    agent.CurrentWaypointIndex = 0;
    agent.State = agent.Waypoints.empty() ? NavigationAgentState::FailedRequest : NavigationAgentState::FollowingPath;
}

} // namespace Corvel::Simulation
