#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Leaves a grave where a team player died, for a teammate to revive it at; the kill and the rescue both claim ground.
/// The team battle schedules it when its configuration turns revives on; the kill system then marks its dead with
/// AwaitingTeamRevive and makes their requests.
class TeamReviveCollectibleSystem final : public System {
public:
    void Update(Frame& frame) override;
    /// A player whom the respawn timer brought back first no longer waits: his grave goes.
    void OnPlayerRespawn(Frame& frame, Entity player, FixedVector2 position) override;
};

} // namespace Corvel::Simulation
