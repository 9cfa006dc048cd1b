#pragma once

namespace Corvel {

struct SpawnPlayerModel;

/// Starts the local player in the part of the arena that difficulty tuning chose, if it chose one.
void ApplyDifficultyTuningSpawnPosition(SpawnPlayerModel& model);

} // namespace Corvel
