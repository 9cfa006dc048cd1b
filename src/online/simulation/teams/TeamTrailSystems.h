#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Closes a trail on any ground of its team, and cuts off the start of one that such ground has buried.
class DetectPlayerEnteredTeamZoneSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Turns a trail that was closed on team ground into territory, and hands its player the zone that it reached.
class MergeTeamTrailSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// When teammates' trails cross, banks the crosser's trail, and the other's up to the crossing.
class TeamTrailConnectSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
