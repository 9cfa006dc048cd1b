/*
 * Clones a zone's material, switches on its hue shift keyword and writes the three offsets into
 * the clone, leaving the source material unchanged.
 */
#include "powers/zone/PowerZoneMaterial.h"

#include "engine/render/Material.h"

namespace Corvel {

Ref<Material> PowerZoneMaterial::MakeFrom(const Material& zoneMaterial) const {
    Ref<Material> material = zoneMaterial.Clone();
    material->EnableKeyword("HUE_SHIFT_ON");
    material->SetFloat("_HueOffset", HueOffset);
    material->SetFloat("_SaturationOffset", SaturationOffset);
    material->SetFloat("_ValueOffset", ValueOffset);
    return material;
}

} // namespace Corvel
