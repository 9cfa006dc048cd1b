#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Rect.h"

#include <span>

namespace Corvel {

class MeshRenderer;
struct GroundDecal;

/// Scatters little flowers over the land, in one mesh. A country always gets the same ones.
class VandorDecalsView final : public AsyncBehaviour {
public:
    static Ref<VandorDecalsView> Build(Node& parent);

    /// It is on, and gives the land a pattern with colours of its own.
    bool UsesPattern() const;
    void CreateDecals(const Rect& playgroundRect, MeshRenderer& playgroundRenderer);
    /// Something opaque lies over all of the land, and over them: they are not drawn.
    void SetCovered(bool covered);

private:
    Task<> DistributeScatter(Rect playgroundRect, CancellationToken token);
    void BuildDecalMesh(std::span<const GroundDecal> decals);

    Handle<MeshRenderer> _decalsRenderer;
};

} // namespace Corvel
