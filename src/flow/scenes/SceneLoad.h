#pragma once

#include "engine/scene/Scenes.h"

namespace Corvel {

/// One scene that a handler has asked for, from the request until it is unloaded.
class SceneLoad {
public:
    void Start(std::string key, Scenes::Activation activation = Scenes::Activation::OnLoad) {
        _load = Scenes::LoadAsync(std::move(key), activation);
    }

    bool IsValid() const { return _load.has_value(); }
    /// Cancelling ends the wait, not the load.
    Task<Handle<Scene>> WaitAsync(const CancellationToken& token = {}) const { return _load->WithCancellation(token); }

    /// Nothing until it has loaded.
    void TrySetActive() const {
        if (_load && _load->Status() == TaskStatus::Succeeded && _load->Result()) {
            Scenes::SetActive(*_load->Result());
        }
    }

    Task<> UnloadAsync() { return _load ? Unload(*std::exchange(_load, std::nullopt)) : Task<>(); }

private:
    static Task<> Unload(Task<Handle<Scene>> load) { co_await Scenes::UnloadAsync(co_await load); }

    std::optional<Task<Handle<Scene>>> _load;
};

} // namespace Corvel
