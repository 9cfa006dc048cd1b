/*
 * Replays a list of items through the `SpawnManager` in seeded mode: it resets and starts the
 * manager, then waits from item to item in physics steps and gives each its own seed just before
 * it spawns. Cleanup resets the manager again and ends the seeded mode.
 */
#include "qa/autorun/actors/AutoRunCollectibleSpawner.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "qa/autorun/actors/PhysicsSteps.h"

namespace Corvel::AutoRunCollectibleSpawner {

namespace {

constexpr int UnscriptedSeed = 42;

} // namespace

Task<> SpawnCollectibles(std::vector<SpawnableDefinition> items, CancellationToken token) {
    const Handle<SpawnManager> manager = ServiceController::TryGet<SpawnManager>();
    if (!manager) {
        VandorLogger::LogError("SpawnManager not registered.", LogCategory::AutoRun);
        co_return;
    }
    manager->ClearAndResetForAutoRun();
    manager->EnableSeededSpawning();
    // Also with a script, since the manager places its own items before the first scripted one is due.
    manager->SetSpawnSeed(UnscriptedSeed);
    manager->OnGameStart();

    std::ranges::stable_sort(items, {}, &SpawnableDefinition::SpawnTime);
    int previousStep = 0;
    for (const SpawnableDefinition& item : items) {
        // Rounds the time since the start, not the gap, so rounding errors do not add up. With a
        // step of 0.02 s, items at 0.1 s and 0.3 s fall on steps 5 and 15, and the waits are 5 and
        // 10.
        const int step = PhysicsSteps::In(item.SpawnTime);
        co_await PhysicsSteps::Pass(step - std::exchange(previousStep, step), token);
        manager->SetSpawnSeed(item.Seed);
        co_await manager->SpawnAtPositionAsync(Strings::ToLower(Enum::Name(item.SpawneeId)), item.SpawnPosition, token);
    }
}

void Cleanup() {
    if (const auto manager = ServiceController::TryGet<SpawnManager>()) {
        manager->ClearAndResetForAutoRun();
        manager->DisableSeededSpawning();
    }
}

} // namespace Corvel::AutoRunCollectibleSpawner
