/*
 * Walks the bound particles and renderers and colours each by its slot, skipping those marked
 * None, then hands the tricolour particles the zone's colours.
 */
#include "gameplay/vfx/colors/VfxColorBinder.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

void VfxColorBinder::Apply(const IVfxColorProvider& colorProvider, std::optional<Color> overrideColor,
                           const ZoneVfxColors& zoneVfxColors) const {
    // The argument of value_or is evaluated in any case, so the provider is asked even when an
    // override is given.
    const auto colorOf = [&](VfxColorType type) { return overrideColor.value_or(colorProvider.GetVfxColor(type)); };
    for (const auto& [particle, type] : ParticleBindings) {
        if (type != VfxColorType::None) {
            VFXUtilities::SetParticleColor(particle, colorOf(type));
        }
    }
    for (const auto& [renderer, type] : RendererBindings) {
        if (type != VfxColorType::None) {
            VFXUtilities::SetRendererColor(renderer, colorOf(type));
        }
    }
    VFXUtilities::SetTricolor(TricolorBindings, zoneVfxColors);
}

} // namespace Corvel
