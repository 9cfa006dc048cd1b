#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace Corvel {

class MeshRenderer;

/// Scatters decals over the land.
// TODO(gameplay/vfx): everything but what territory calls
class VandorDecalsView final : public Component {
public:
    static Ref<VandorDecalsView> Build(Node& parent) {
        return parent.CreateChild("VandorDecalsView").Add<VandorDecalsView>();
    }

    /// It is on, and gives the land a pattern with colours of its own.
    bool UsesPattern() const { return false; }
    void CreateDecals(const Rect& /*playgroundRect*/, MeshRenderer& /*playgroundRenderer*/) {}
};

} // namespace Corvel
