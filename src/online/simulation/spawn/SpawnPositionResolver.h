#pragma once

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/model/RuntimeConfig.h"

namespace Corvel::Simulation {

/// The shape of the field at the start of a match.
struct SpawnScenario {
    const ArenaConfig& Arena;
    Fixed InitialZoneRadius;
    int PlayerCount = 0;
    int GroupCount = 1;

    static SpawnScenario For(const RuntimeConfig& config, const ArenaConfig& arena, Fixed initialZoneRadius);
};

/// The starting formations: a ring for a free-for-all, facing rows for teams.
namespace PlayerSpawnUtils {

FixedVector2 RingPosition(const SpawnScenario& scenario, int slot);
/// The side of the arena that a team starts on.
FixedVector2 TeamSideDirection(int group, int groupCount);
FixedVector2 TeamRowPosition(const SpawnScenario& scenario, int group, int slot);

} // namespace PlayerSpawnUtils

/// Finds a seat's starting point: the one that the arena's designer placed, or else the mode's formation.
class SpawnPositionResolver {
public:
    SpawnPositionResolver(const SpawnScenario& scenario, MultiplayerGameMode mode);

    const SpawnScenario& Scenario() const { return _scenario; }
    FixedVector2 GetPoint(int group, int slot) const;

private:
    SpawnScenario _scenario;
    MultiplayerGameMode _mode;
    const SpawnLayout* _layout;
};

} // namespace Corvel::Simulation
