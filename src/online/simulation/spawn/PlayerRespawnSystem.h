#pragma once

#include "online/simulation/System.h"
#include "online/simulation/spawn/RespawnSearch.h"

namespace Corvel::Simulation {

/// Brings the dead back when their time is up, one in a frame, since the search for a place is dear.
class PlayerRespawnSystem final : public System {
public:
    void OnInit(Frame& frame) override;
    void Update(Frame& frame) override;

private:
    RespawnCandidateField _field;
};

} // namespace Corvel::Simulation
