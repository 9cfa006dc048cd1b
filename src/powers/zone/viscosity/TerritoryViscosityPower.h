/*
 * Declares a timed power that divides opponents' speeds in its owner's territory, with its
 * settings and its look. The settings give the factor, the view config gives the zone material and
 * both prefabs, and the zone callbacks apply them to each opponent.
 */
#pragma once

#include "engine/scene/Template.h"
#include "powers/core/PowerBase.h"
#include "powers/zone/PowerZoneMaterial.h"

#include <utility>
#include <vector>

namespace Corvel {

class PowerZoneHandler;
class TerrainViscosityEffectView;
class ZoneShapeVFX;

/// One rank of territory viscosity.
struct TerritoryViscosityPowerSettings : PowerSettingsBase {
    /// Opponents' speeds are divided by it in the owner's territory.
    float Viscosity = 1.3f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Viscosity)
};

struct TerritoryViscosityViewConfig : PowerViewConfigBase {
    Template<TerrainViscosityEffectView> enemyInsideZoneVfxPrefab{};
    Template<ZoneShapeVFX> zoneShapeVFXPrefab{};
    PowerZoneMaterial viscousMaterial;

    // Fills in the default look. The two prefabs are set here and are not in the field list below,
    // which names the material alone.
    TerritoryViscosityViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, viscousMaterial)
};

/// Thickens the owner's territory while it runs: opponents in it move and turn more slowly, and carry its syrup.
class TerritoryViscosityPower final
    : public TypedPowerBase<TerritoryViscosityPowerSettings, TerritoryViscosityViewConfig> {
public:
    PowerType Type() const override { return PowerType::TerritoryViscosity; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    // Viscosity must not be 0. At 2 opponents go at half speed, at 1 nothing changes, and below 1
    // they would speed up.
    float SlowingFactor() const { return 1.f / Settings().Viscosity; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void OnEnemyEnteredZone(const Handle<IPlayer>& enemy, bool ownTeamZone);
    void OnEnemyExitedZone(const Handle<IPlayer>& enemy, bool ownTeamZone);
    Handle<TerrainViscosityEffectView> GetOrCreateEffect(const Handle<IPlayer>& player);
    Handle<TerrainViscosityEffectView> TryGetEffect(const Handle<IPlayer>& player) const;
    void DestroyAllEffects();

    // Null until OnPowerInitialized, and after it if the power has no owner.
    Ref<PowerZoneHandler> _powerZoneHandler;
    // One entry for each opponent that was given an effect, kept after it leaves so that the
    // effect can be shown again.
    std::vector<std::pair<Handle<IPlayer>, Handle<TerrainViscosityEffectView>>> _effects;
};

} // namespace Corvel
