#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "gameplay/arena/towers/TowersConfiguration.h"

namespace Corvel {

class Graphic;
class Spawnee;

/// Holds the wave towers' settings and their screen overlay, and puts the towers on the spawn list when the remote
/// record "WaveTowers" asks for any.
class TowersController final : public Component, public IService, public IDebuggable {
public:
    static Ref<TowersController> Build(Node& parent);

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    const Handle<Graphic>& ScreenVFX() const { return _screenVfx; }
    const TowerSettings* GetTowerSettings(TowerType towerType) const {
        return _configuration.GetTowerSettings(towerType);
    }
    std::vector<Template<Spawnable>> GetTowersPrefabs() const { return _configuration.GetTowersPrefabs(); }
    void DebugShowOnlyTower(TowerType towerType);

private:
    void RefreshSpawnee();

    TowersConfiguration _configuration;
    Handle<Graphic> _screenVfx;
    Handle<Spawnee> _spawnee;
};

} // namespace Corvel
