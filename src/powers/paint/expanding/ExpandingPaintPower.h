#pragma once

#include "powers/paint/WavePaintPower.h"

namespace Corvel {

using ExpandingPaintPowerSettings = WavePaintPowerSettings;

struct ExpandingPaintPowerViewConfig : PowerViewConfigBase {
    /// Its effect is an expanding ring of paint.
    PowerPaintCreatorViewConfig PowerPaintCreatorViewConfig;

    ExpandingPaintPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, PowerPaintCreatorViewConfig)
};

/// Spreads a disc of paint round its owner, again and again while it runs; shows the disc while charged.
class ExpandingPaintPower final : public WavePaintPower<ExpandingPaintPowerSettings, ExpandingPaintPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::ExpandingPaint; }

    void OnChargeComplete() override { Creator().OnChargeComplete(Settings().PaintRadius); }
};

} // namespace Corvel
