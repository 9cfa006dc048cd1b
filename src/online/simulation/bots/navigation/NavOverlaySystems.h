#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Creates the queue of changes to the bots' maps of their own trails.
class InitializeNavOverlaySystem final : public System {
public:
    void OnInit(Frame& frame) override;
};

/// Queues each new trail edge, and each trail that ends.
class NavOverlayCollectUpdatesSystem final : public System {
public:
    void OnTrailEdgeAdded(Frame& frame, Edge edge) override;
    void OnActiveTrailRemoved(Frame& frame, Entity trail) override;
    void OnPlayerDeath(Frame& frame, Entity player, Entity killer) override;
};

/// Marks the subtiles near each bot's new trail edges as blocked, and wipes the maps of trails that ended.
class NavOverlayApplyUpdatesSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
