#pragma once

#include "engine/math/Vector.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Mesh;
class MeshRenderer;
class Texture;

/// The shimmer of the score multiplier, which spreads in a wave over one layer of a zone.
class ZoneOverlayView final : public Component {
public:
    /// Hidden at first. It is painted right after `source`, and keeps to that renderer's stencil and depth test.
    static Ref<ZoneOverlayView> Build(MeshRenderer& source);

    void SetMesh(Ref<Mesh> mesh);
    const Handle<MeshRenderer>& Renderer() const { return _meshRenderer; }
    void SetSourceVisible(bool visible);
    /// `textureId` is "_MainTex" for a zone's top and "_EdgeTex" for its sides.
    void Show(Vector2 origin, PropertyId textureId, const Ref<Texture>& texture);
    void SetWave(float radius, float alpha);
    void Hide();

private:
    void CopySourceState();

    Handle<MeshRenderer> _meshRenderer;
    Handle<MeshRenderer> _source;
};

} // namespace Corvel
