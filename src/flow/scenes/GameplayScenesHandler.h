#pragma once

#include "flow/scenes/ModeSceneHandler.h"

namespace Corvel {

/// Loads the scene of the ordinary match, and that of the world map.
class GameplayScenesHandler final : public ModeSceneHandler {
public:
    Task<> LoadGameplayScene(CancellationToken token) {
        _gameplay.Start("Gameplay");
        return FinishLoading<MainPoolsManager, GameplayPoolsManager>(_gameplay, std::move(token));
    }

    /// One that is loaded or loading is used again.
    Task<> LoadWorldScene(CancellationToken token) {
        if (!_world.IsValid()) {
            _world.Start("World");
        }
        return FinishLoading<WorldPoolsManager>(_world, std::move(token));
    }

    Task<> UnloadGameplayScene() { return UnloadMatchScene(_gameplay); }
    Task<> UnloadWorldScene() { return _world.UnloadAsync(); }

private:
    SceneLoad _gameplay;
    SceneLoad _world;
};

} // namespace Corvel
