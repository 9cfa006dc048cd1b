#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Material;
class TemplateAsset;

/// What one plan has loaded. Whatever its mechanics do not use is empty.
struct GameplayMechanicsLoadedVisuals {
    Ref<TemplateAsset> SpeedBoostPad;
    std::vector<Ref<TemplateAsset>> SpeedBoostBursts;
    Ref<TemplateAsset> SpeedBoostPlayerVfx;

    Ref<TemplateAsset> JumpingRampPad;
    Ref<TemplateAsset> LandVfx;
    Ref<TemplateAsset> Ribbon;
    /// Tunnels use it too.
    Ref<TemplateAsset> LandTarget;
    Ref<Material> DashedTrail;

    Ref<TemplateAsset> TunnelPad;
    Ref<TemplateAsset> TunnelPlayerVfx;
    Ref<TemplateAsset> CollisionVfx;
    Ref<TemplateAsset> EmergeVfx;
    Ref<Material> TunnelTrail;
};

} // namespace Corvel
