#pragma once

#include "powers/core/PowerBase.h"
#include "powers/paint/PaintPowerSettings.h"
#include "powers/paint/PowerPaintCreator.h"

namespace Corvel {

struct PaintCirclePowerSettings : PaintPowerSettings {
    /// From the activation to the territory, while the paint soaks in.
    float Duration = 3.f;

    PaintCirclePowerSettings() { PaintWaves = 1; }

    CORVEL_DERIVED_FIELDS(PaintPowerSettings, Duration)
};

struct PaintCirclePowerViewConfig : PowerViewConfigBase {
    PowerPaintCreatorViewConfig powerPaintCreatorViewConfig;

    PaintCirclePowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, powerPaintCreatorViewConfig)
};

/// Paints a disc of the owner's colour where it stood when the power fired, once the paint has soaked in.
class PaintCirclePower final : public TypedPowerBase<PaintCirclePowerSettings, PaintCirclePowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintCircle; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    void OnChargeComplete() override;
    const PowerPaintCreator& PaintCreator() const { return _powerPaintCreator; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    PowerPaintCreator _powerPaintCreator;
};

} // namespace Corvel
