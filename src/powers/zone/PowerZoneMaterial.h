#pragma once

#include "engine/data/Fields.h"
#include "engine/object/Object.h"

namespace Corvel {

class Material;

/// How a power dresses its owner's zone while it runs: the zone's own material, its colours turned and shaded, so
/// that the zone keeps its pattern and its owner's colour shows through.
struct PowerZoneMaterial {
    /// In turns of the colour wheel.
    float HueOffset = 0.f;
    /// Added to the saturation, where -1 leaves grey.
    float SaturationOffset = 0.f;
    /// Added to the brightness.
    float ValueOffset = 0.f;

    /// A copy of the zone's material wearing this look.
    Ref<Material> MakeFrom(const Material& zoneMaterial) const;

    CORVEL_FIELDS(HueOffset, SaturationOffset, ValueOffset)
};

} // namespace Corvel
