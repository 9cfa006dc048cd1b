#pragma once

#include "engine/data/Fields.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/towers/TowerType.h"

namespace Corvel {

class Spawnable;

/// The tunables of one type of wave tower.
struct TowerSettingData {
    /// Conquered countries, before the type may spawn.
    int CountiesCompletedRequired = 0;
    float EffectRadius = 0.f;
    /// How long a wave's effect lasts on a player.
    float EffectDuration = 0.f;

    CORVEL_FIELDS(CountiesCompletedRequired, EffectRadius, EffectDuration)
};

struct TowerSettings {
    TowerType Type;
    TowerSettingData Data;
    Template<Spawnable> TowerSpawnable;
};

/// The types of wave tower, and which of them the player has earned.
class TowersConfiguration {
public:
    TowersConfiguration();

    static int CountiesCompleted();

    /// Takes an object of settings by type name. A failure is logged, and keeps the entries before it.
    void Initialize(std::string_view json);
    /// Null, and logged, for a type without settings.
    const TowerSettings* GetTowerSettings(TowerType towerType) const;
    std::vector<Template<Spawnable>> GetTowersPrefabs() const;
    void DebugShowOnlyTower(TowerType towerType);

private:
    std::vector<TowerSettings> _towerSettings;
};

} // namespace Corvel
