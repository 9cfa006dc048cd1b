#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "qa/autorun/AutoRunDefinitionData.h"

/// Puts the items of an automated run on the ground, each at its time and place.
namespace Corvel::AutoRunCollectibleSpawner {

Task<> SpawnCollectibles(std::vector<SpawnableDefinition> items, CancellationToken token);
void Cleanup();

} // namespace Corvel::AutoRunCollectibleSpawner
