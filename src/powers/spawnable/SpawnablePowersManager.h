#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Vector.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class CharacterController;
class CharactersManager;
class GameplayController;
class ISpawnableController;
class Player;
class PowersController;
class SkinController;

/// Follows the local player through an offline match twice a second (where it is, whether its powers are charged or
/// running) and hands that to the controllers that keep collectable power objects on the arena. None is registered
/// today, so it spawns nothing; the state that it follows is there for whoever reads it.
class SpawnablePowersManager final : public AsyncBehaviour, public IService {
public:
    static constexpr int SpawnCheckIntervalMs = 500;

    const std::map<std::string, Handle<ISpawnableController>>& CollectableControllers() const { return _controllerMap; }
    bool HasGameStarted() const { return _hasGameStarted; }
    bool IsPlayerCharged() const { return _isPlayerCharged; }
    bool IsPowerActive() const { return _isPowerActive; }
    Vector2 PlayerPosition() const { return _playerPosition; }
    bool IsEnabled() const { return _isEnabled; }
    /// Where spawned objects go.
    Node& SpawnParent() const { return Owner(); }

    void OnServiceInitialize() override;

    /// One pass of the loop, as the loop runs it while a match is on.
    Task<> InGamePass(CancellationToken token);
    /// Finds the local player and its powers, and reads where it is and whether it is charged or firing.
    void TrackMainPlayer();

private:
    void OnDispose() override;
    bool ShouldSpawn() const;
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnBonusGameplayStartEnd(bool started);
    void OnPlaygroundRegenerated();
    void StopAndForget();
    void CleanupControllers() const;
    Task<> PopulationLoop(CancellationToken token);

    CachedService<GameplayController> _gameplayController;
    CachedService<CharactersManager> _charactersManager;
    CachedService<SkinController> _skinController;
    std::map<std::string, Handle<ISpawnableController>> _controllerMap;
    std::vector<Task<>> _gameplayTaskList;
    bool _isEnabled = false;
    bool _gameInitializing = false;
    Handle<Player> _mainPlayer;
    Handle<PowersController> _powerController;
    Handle<CharacterController> _characterController;
    bool _hasGameStarted = false;
    bool _isPlayerCharged = false;
    bool _isPowerActive = false;
    Vector2 _playerPosition{};
};

/// Marks the manager's placements in the scene for debugging. It has nothing to draw while nothing spawns.
class SpawnableDebugVisualizer final : public Component {
public:
    Handle<SpawnablePowersManager> Manager;
    bool VisualizePlacement = true;
};

} // namespace Corvel
