#pragma once

#include "powers/paint/WavePaintPower.h"

namespace Corvel {

struct PaintHosePowerSettings : WavePaintPowerSettings {
    /// Of the record's form; the cone takes its shape from the creator's view.
    float InnerCircleRadius = 1.f;
    float ConeAngle = 45.f;

    CORVEL_DERIVED_FIELDS(WavePaintPowerSettings, InnerCircleRadius, ConeAngle)
};

struct PaintHosePowerViewConfig : PowerViewConfigBase {
    PowerPaintCreatorViewConfig PowerPaintCreatorViewConfig;

    PaintHosePowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, PowerPaintCreatorViewConfig)
};

/// Sprays a cone of paint the way its owner faces, again and again while it runs.
class PaintHosePower final : public WavePaintPower<PaintHosePowerSettings, PaintHosePowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintHose; }
};

} // namespace Corvel
