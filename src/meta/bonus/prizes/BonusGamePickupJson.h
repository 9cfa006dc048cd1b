#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Corvel {

// The remote records of the pickups. Every list is read at the number of games played.

struct BonusGameCurrencyPickupJson {
    std::string Id;
    std::vector<std::string> TapId;
    std::vector<float> SpawnChance;
    std::vector<int> MaxCount;
    CORVEL_FIELDS(Id, TapId, SpawnChance, MaxCount)
};

struct BonusGameClockPickupJson {
    std::string Id;
    std::vector<float> SpawnChance;
    std::vector<int> MaxCount;
    /// Seconds.
    std::vector<float> AddedTime;
    CORVEL_FIELDS(Id, SpawnChance, MaxCount, AddedTime)
};

struct BonusGamePowerupPickupJson {
    std::string Id;
    std::vector<float> SpawnChance;
    std::vector<int> MaxCount;
    /// Seconds.
    std::vector<float> Duration;
    /// World units.
    std::vector<float> Radius;
    CORVEL_FIELDS(Id, SpawnChance, MaxCount, Duration, Radius)
};

} // namespace Corvel
