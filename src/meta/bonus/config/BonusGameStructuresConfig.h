#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// Laid-out groups of prizes for the bonus round's grid, drawn by weight from a pool of structures.
struct BonusGameStructuresConfig : GatedFeatureConfig {
    /// World units added between two structures' circles.
    float StructuresDistance = 2.f;
    /// Each structure turned by a quarter turn at random.
    bool RandomRotation = true;
    /// A JSON list of {Id, Weight}; a weight of 0 or less takes the structure's own.
    std::string StructuresPoolJson = "[]";

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, StructuresDistance, RandomRotation, StructuresPoolJson)

    /// The gap sizes the grid of structures: none below nothing, nor wider than an arena.
    void OnAfterRead();
};

} // namespace Corvel
