#pragma once

#include "engine/data/Fields.h"
#include "engine/scene/Template.h"

#include <cstdint>

namespace Corvel {

class PaintEffectView;
class PowerPreviewEffectView;

/// The shape that a paint creator paints.
enum class CustomShapeType : std::uint8_t { PaintCircle = 0, PaintCone = 1 };

/// How one paint power's creator paints and shows it. Each power's view sets the templates; the rest is read with it.
struct PowerPaintCreatorViewConfig {
    Template<PowerPreviewEffectView> previewEffectViewPrefab{};
    /// Kept for the views that offer a darker preview; the creator shows the other.
    Template<PowerPreviewEffectView> darkPreviewEffectViewPrefab{};
    CustomShapeType shapeType = CustomShapeType::PaintCircle;
    /// How far behind the spot the cone's apex lies, in world units.
    float ConeInnerOffset = 1.5f;
    /// The cone's whole opening, in degrees.
    float ConeAngle = 45.f;
    bool PreviewEnabled = true;
    bool VfxEnabled = true;
    Template<PaintEffectView> EffectViewPrefab{};

    bool IsEffectAvailable() const { return VfxEnabled && static_cast<bool>(EffectViewPrefab); }
    /// Also asks whether the game shows the areas of powers at all.
    bool IsPreviewAvailable() const;

    CORVEL_FIELDS(shapeType, ConeInnerOffset, ConeAngle, PreviewEnabled, VfxEnabled)
};

} // namespace Corvel
