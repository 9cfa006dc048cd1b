#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Leaves a grave where a team player died, for a teammate to revive it at; the kill and the rescue both claim ground.
/// No mode schedules it yet: one that does must also mark its dead with AwaitingTeamRevive and make their requests.
class TeamReviveCollectibleSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
