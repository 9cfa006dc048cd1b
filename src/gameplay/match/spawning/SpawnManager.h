#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/match/spawning/Spawnee.h"

#include <optional>

namespace Corvel {

class AutoRunSeed;
class ColorPumpItemBase;
class IPlayer;
class PlaygroundView;
class SpawnPlacement;
class ZoneManager;

/// Keeps the arena stocked with items during a match, placing each out of the player's sight.
class SpawnManager final : public AsyncBehaviour, public IService, public IDebuggable {
public:
    static constexpr std::string_view PumpTowerId = "pumptower";
    static constexpr float PumpTowerSpacingRadius = 17.f;
    static constexpr int MaxPlacementAttempts = 8;

    static Ref<SpawnManager> Build(Node& parent);

    SpawnManager();
    ~SpawnManager() override;

    Event<Handle<Spawnable>> OnSpawned;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Callers ask this before they start or end a game, or check the zones.
    static bool IsEnabled();

    void RegisterSpawnee(const Ref<Spawnee>& spawnee);
    /// Also takes its items off the playground.
    void UnregisterSpawnee(Ref<Spawnee> spawnee);
    /// Queues one match's worth of a kind that has appeared. For one that is registered in the middle of a match.
    void QueueForMatch(const Ref<Spawnee>& spawnee);
    /// The first with that id.
    Ref<Spawnee> FindSpawnee(std::string_view id) const;
    const std::vector<Ref<Spawnee>>& Spawnees() const { return _spawnees; }

    /// It may still list items that were destroyed.
    const std::vector<Handle<Spawnable>>& SpawnedObjects() const { return _spawnedObjects; }
    const std::vector<Ref<Spawnee>>& SpawnQueue() const { return _spawnQueue; }

    void OnGameStart();
    void OnGameEnd();
    /// Marks the items that the local player's territory has swallowed.
    void CheckIfInPlayerZone();

    // Pump towers: SpawnManager.towers.cpp
    const std::vector<Handle<ColorPumpItemBase>>& TowersInUse() const { return _towersInUse; }
    void ApplyPumpTowerConfiguration();
    static void ApplyPumpTowerSpacing(Spawnee& spawnee) { spawnee.SpacingRadius = PumpTowerSpacingRadius; }
    void CancelActivePumpTowers();
    void DebugSpawnExtraPumpTower();

    // Automated play
    void EnableSeededSpawning() { _seededSpawning = true; }
    void DisableSeededSpawning();
    void SetSpawnSeed(int seed);
    void ClearAndResetForAutoRun();
    /// With no test of the place.
    Task<> SpawnAtPositionAsync(std::string spawneeId, Vector2 position, CancellationToken token);

private:
    struct RememberedPosition {
        std::string Id;
        Vector3 Position;
    };

    void OnWake() override;
    void OnUpdate() override;
    void OnDispose() override;

    Task<> RunSpawnRoutine();
    Task<std::optional<Vector3>> FindPlace(Ref<Spawnee> spawnee);
    std::optional<Vector3> TakeRememberedPosition(const Spawnee& spawnee);
    bool HasRememberedPosition(const Spawnee& spawnee) const;
    Handle<Spawnable> SpawnSpawnee(Spawnee& spawnee, Vector3 position, bool useSeed);
    void TrySpawnComboSiblings(Spawnee& spawnee, Vector3 firstPosition);
    SpawnPlacement Placement(const Spawnee& spawnee) const;
    bool HasLocalPlayer() const;

    void OnCollected(Handle<Spawnable> item);
    void Requeue(const Ref<Spawnee>& spawnee);
    void ShuffleQueue();
    void Forget(const Handle<Spawnable>& item);
    void ReleaseAll();

    void OnTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& user);
    void OnTowerFinished(const Handle<ColorPumpItemBase>& tower);

    CachedService<PlaygroundView> _playgroundView;
    CachedService<ZoneManager> _zoneManager;

    std::vector<Ref<Spawnee>> _spawnees;
    std::vector<Ref<Spawnee>> _spawnQueue;
    std::vector<Handle<Spawnable>> _spawnedObjects;
    std::vector<Handle<Spawnable>> _repositionQueue;
    std::vector<RememberedPosition> _lastGamePositioning;
    std::vector<Handle<ColorPumpItemBase>> _towersInUse;

    Task<> _spawnRoutine;
    Ref<AutoRunSeed> _autoRunSeed;
    bool _seededSpawning = false;
};

} // namespace Corvel
