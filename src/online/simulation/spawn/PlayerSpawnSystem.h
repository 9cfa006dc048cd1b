#pragma once

#include "online/simulation/System.h"
#include "online/simulation/spawn/SpawnPositionResolver.h"

namespace Corvel::Simulation {

/// Creates the bots and the humans who join, and places each player with a fresh trail and zone.
class PlayerSpawnSystem final : public System {
public:
    void OnInit(Frame& frame) override;
    void OnPlayerAdded(Frame& frame, PlayerSlot slot) override;
    void OnPlayerRespawn(Frame& frame, Entity player, FixedVector2 position) override;

private:
    void SpawnBots(Frame& frame) const;
    FixedVector2 InitialPosition(const Frame& frame, Entity player, int orderIndex) const;

    std::optional<SpawnPositionResolver> _resolver;
    /// The seats of the ring, shuffled. Humans take them from the front and bots from the back.
    std::vector<int> _spawnOrder;
};

/// Puts placed players into play when their wait is over.
class PlayerActivateSystem final : public System {
public:
    void Update(Frame& frame) override;
    void OnCountdownFinished(Frame& frame) override;
};

} // namespace Corvel::Simulation
