#pragma once

#include "powers/core/PowerBase.h"
#include "powers/paint/PaintPowerSettings.h"
#include "powers/paint/PowerPaintCreator.h"

namespace Corvel {

class FollowTarget;

struct PaintConePowerSettings : PaintPowerSettings {
    /// From the activation to the territory; also the spray's length.
    float PaintConeDuration = 0.2f;

    CORVEL_DERIVED_FIELDS(PaintPowerSettings, PaintConeDuration)
};

struct PaintConePowerViewConfig : PowerViewConfigBase {
    PowerPaintCreatorViewConfig powerPaintCreatorViewConfig;
    /// Rides on the owner while the cone is sprayed.
    Template<FollowTarget> PlayerVfx{};

    PaintConePowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, powerPaintCreatorViewConfig)
};

/// Sprays a cone of the owner's colour the way it faces; the cone becomes its territory a moment later.
class PaintConePower final : public TypedPowerBase<PaintConePowerSettings, PaintConePowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintCone; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    void OnChargeComplete() override;
    const PowerPaintCreator& PaintCreator() const { return _powerPaintCreator; }
    const Handle<FollowTarget>& PlayerVfxInstance() const { return _playerVfxInstance; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    PowerPaintCreator _powerPaintCreator;
    Handle<FollowTarget> _playerVfxInstance;
};

} // namespace Corvel
