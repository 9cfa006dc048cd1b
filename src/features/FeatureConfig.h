#pragma once

#include "engine/data/Fields.h"

namespace Corvel {

/// The base of every remotely tunable record; by itself, that of a feature which is always on. A record sets its
/// defaults in its initialisers and lists its fields with `CORVEL_DERIVED_FIELDS`.
struct FeatureConfig {
    FeatureConfig() = default;
    FeatureConfig(const FeatureConfig&) = default;
    FeatureConfig& operator=(const FeatureConfig&) = default;
    virtual ~FeatureConfig() = default;

    virtual bool GetIsEnabledValue() const { return true; }
    /// How many games must have been played before the feature appears.
    virtual int GetFirstTimeAppearanceValue() const { return 0; }

    CORVEL_FIELDS()
};

/// A feature with a switch, which holds from the first launch.
struct SwitchedFeatureConfig : FeatureConfig {
    bool IsEnabled = false;
    CORVEL_FIELDS(IsEnabled)

    bool GetIsEnabledValue() const override { return IsEnabled; }
};

/// A feature with a switch, which appears after a number of games.
struct GatedFeatureConfig : SwitchedFeatureConfig {
    int FirstTimeAppearance = 0;
    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, FirstTimeAppearance)

    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
};

} // namespace Corvel
