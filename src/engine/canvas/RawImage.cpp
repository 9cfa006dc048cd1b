/*
 * Draws one quad that shows the chosen part of a texture.
 */
#include "engine/canvas/RawImage.h"

#include "engine/render/Texture.h"

namespace Corvel {

RawImage::RawImage() = default;

RawImage::~RawImage() = default;

Ref<Texture> RawImage::MainTexture() const {
    return _texture;
}

void RawImage::SetTexture(Ref<Texture> texture) {
    SetMeshValue(_texture, texture);
}

void RawImage::BuildMesh(CanvasMesh& mesh) {
    // A material of its own is enough to draw, even without a texture.
    if (_texture || GetMaterial()) {
        mesh.AddSprite(GetRect(), _uvRect, GetColor());
    }
}

} // namespace Corvel
