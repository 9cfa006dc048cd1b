#pragma once

#include "core/services/IService.h"
#include "core/services/ServiceController.h"
#include "flow/scenes/SceneLoad.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

/// What the handlers of scenes with services and pools of their own have in common.
class ModeSceneHandler : public Object, public IService {
public:
    void OnServiceInitialize() override {}

protected:
    /// Starts the services that the scene brought, and waits for the pools of these managers.
    template <class... PoolsManagers>
    static Task<> FinishLoading(SceneLoad load, CancellationToken token) {
        co_await StartServices(load, token);
        const std::array<Handle<ObjectPoolsManager>, sizeof...(PoolsManagers)> managers{
            ServiceController::Get<PoolsManagers>()...};
        for (const Handle<ObjectPoolsManager>& manager : managers) {
            co_await manager->WaitForInitialization(token);
        }
    }

    /// Also takes back the name tags that its players wore.
    static Task<> UnloadMatchScene(SceneLoad& load) { return ReturnHudViewsAfter(load.UnloadAsync()); }

private:
    static Task<> StartServices(SceneLoad load, CancellationToken token);
    static Task<> ReturnHudViewsAfter(Task<> unloading);
};

/// Loads the one scene of a game mode, and makes it the active scene.
template <class TPoolsManager>
class SimpleSceneHandler : public ModeSceneHandler {
public:
    virtual std::string SceneName() const = 0;

    Task<> LoadScene(CancellationToken token) {
        _scene.Start(SceneName());
        co_await _scene.WaitAsync(token);
        TrySetSceneActive();
        co_await FinishLoading<MainPoolsManager, TPoolsManager>(_scene, token);
    }

    void TrySetSceneActive() const { _scene.TrySetActive(); }
    Task<> UnloadScene() { return UnloadMatchScene(_scene); }

private:
    SceneLoad _scene;
};

class TeamBattleSceneHandler final : public SimpleSceneHandler<TeamBattlePoolsManager> {
public:
    std::string SceneName() const override { return "TeamBattle"; }
};

class PartySceneHandler final : public SimpleSceneHandler<MultiplayerPoolsManager> {
public:
    std::string SceneName() const override { return "MultiplayerGame"; }
};

} // namespace Corvel
