#pragma once

#include "powers/core/PowerSettings.h"

namespace Corvel {

/// The ranks of the paint powers share this form: the radius grows with the rank.
struct PaintPowerSettings : PowerSettingsBase {
    /// In world units.
    float PaintRadius = 5.f;
    /// Of the record's form; only the trail pulse reads it.
    int PaintWaves = 3;

    /// The radius to one decimal, as "5" or "5.2".
    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, PaintRadius, PaintWaves)
};

} // namespace Corvel
