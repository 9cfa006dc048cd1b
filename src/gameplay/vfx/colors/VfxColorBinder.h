#pragma once

#include "engine/scene/Component.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"

#include <optional>
#include <vector>

namespace Corvel {

class ParticleSystem;
class Renderer;
struct ZoneVfxColors;

/// Gives each part of an effect the colour of its own slot, so that one effect can mix a whole palette.
class VfxColorBinder final : public Component {
public:
    struct ParticleColorBinding {
        Handle<ParticleSystem> Particle;
        VfxColorType ColorType = VfxColorType::DefaultColor;
    };

    struct RendererColorBinding {
        Handle<Corvel::Renderer> Renderer;
        VfxColorType ColorType = VfxColorType::DefaultColor;
    };

    std::vector<ParticleColorBinding> ParticleBindings;
    std::vector<RendererColorBinding> RendererBindings;
    std::vector<Handle<ParticleSystem>> TricolorBindings;

    /// Every part keeps its opacity. The override stands in for all of the provider's colours, but not for the zone's.
    void Apply(const IVfxColorProvider& colorProvider, std::optional<Color> overrideColor,
               const ZoneVfxColors& zoneVfxColors) const;
};

} // namespace Corvel
