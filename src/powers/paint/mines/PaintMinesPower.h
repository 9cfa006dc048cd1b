#pragma once

#include "powers/core/PowerBase.h"
#include "powers/paint/PaintPowerSettings.h"
#include "powers/paint/PowerPaintCreator.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

namespace Corvel {

class PaintMineProjectile;
class PowerObjectThrower;

struct PaintMinesPowerSettings : PaintPowerSettings {
    CORVEL_DERIVED_FIELDS(PaintPowerSettings)
};

struct PaintMinesPowerViewConfig : PowerViewConfigBase {
    PowerObjectThrowerViewConfig powerObjectThrowerViewConfig;
    PowerPaintCreatorViewConfig powerPaintCreatorViewConfig;
    /// From a mine's collection to its disc.
    float PaintWaveDuration = 0.5f;
    /// Mines thrown at each activation.
    int AmountToSpawn = 3;

    PaintMinesPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, powerObjectThrowerViewConfig, powerPaintCreatorViewConfig,
                          PaintWaveDuration, AmountToSpawn)
};

/// Throws paint mines around its owner: an opponent that runs onto one dies, and the owner bursts its own into
/// discs of territory. The power ends when its time is up or its last mine is gone.
class PaintMinesPower final : public TypedPowerBase<PaintMinesPowerSettings, PaintMinesPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintMines; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    void OnChargeComplete() override;
    const Ref<PowerObjectThrower>& MineThrower() const { return _mineThrower; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void OnMineCollected(const Handle<PaintMineProjectile>& mine);
    void OnAllMinesDespawned();
    const PaintMinesPowerViewConfig& View() const;

    Ref<PowerObjectThrower> _mineThrower;
    PowerPaintCreator _paintCreator;
};

} // namespace Corvel
