#pragma once

#include "online/lockstep/ai/GridSearch.h"
#include "online/simulation/System.h"
#include "online/simulation/arena/ArenaInsideMask.h"
#include "online/simulation/model/BotComponents.h"

namespace Corvel::Simulation {

/// Answers the bots' path requests with a search in a window around each, clear of the wall and of its own trail.
class AStarWindowedSystem final : public System {
public:
    void OnInit(Frame& frame) override;
    void Update(Frame& frame) override;

private:
    static constexpr int WindowCells = 46;

    void FillWindow(const IntBounds& window, const OwnNavOverlay& overlay);
    void FindPath(FixedVector2 position, const OwnNavOverlay& overlay, NavigationAgent& agent);

    ArenaInsideMask _insideMask;
    Lockstep::GridSearch _search{WindowCells, WindowCells, /*searchLimit=*/4 * WindowCells* WindowCells};
};

} // namespace Corvel::Simulation
