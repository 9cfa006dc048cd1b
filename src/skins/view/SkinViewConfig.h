#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Template.h"

#include <string>

namespace Corvel {

class Material;
class SkinView;

/// The three tones of the effects that play on a skin's zone.
struct ZoneVfxColors {
    Color Highlight;
    Color Middle;
    Color Shadow;
};

/// What it takes to show one skin in one outfit: its character, its zone and its trail.
class SkinViewConfig final : public Object {
public:
    /// The character at the origin of `parent`: it stands on z = 0, rises toward -z and faces +y.
    Ref<SkinView> Instantiate(Node& parent) const { return SkinTemplate(parent); }

    const Ref<Material>& GetZoneMaterial() const;
    const ZoneVfxColors& GetZoneVfxColors() const { return VfxColors; }

    std::string Name;
    Ref<Material> ZoneMaterial;
    /// Optional.
    Ref<Material> ZoneReworkMaterial;
    ZoneVfxColors VfxColors;
    Template<SkinView> SkinTemplate;
    Ref<Material> TrailMaterial;
};

} // namespace Corvel
