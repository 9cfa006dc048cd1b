#pragma once

#include "online/simulation/model/Types.h"

#include <memory>

namespace Corvel::Simulation {

class ArenaConfig;

/// The rules of a mode that no party changes. Times are seconds.
struct MatchSettings {
    int CountdownSeconds = 5;
    /// Party mode puts a scaled copy here before a match starts.
    std::shared_ptr<const ArenaConfig> Arena;
    Fixed InitialZoneRadius = 3;
    int InitialZonePoints = 50;
    Fixed RespawnTime = 4;
    Fixed InvulnerabilityTime = 1.05_fx;
    bool StealZoneOnKill = true;
    Fixed RespawnRetryInterval = 1;
    Fixed MinPlayerSpawnDistance = 15;
    Fixed MinPlayerSpawnDistanceCrowded = 5;
};

} // namespace Corvel::Simulation
