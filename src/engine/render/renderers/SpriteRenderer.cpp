/*
 * Turns a sprite into one draw of the shared quad for each material slot. Size, flip and pivot are
 * folded into a single matrix that both the bounds and the draws use, so the two stay in step.
 */
#include "engine/render/renderers/SpriteRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"

#include <glm/ext/matrix_transform.hpp>

namespace Corvel {

SpriteRenderer::SpriteRenderer() {
    SetMaterial(Material::Shared("sprite"));
}

Vector2 SpriteRenderer::Size() const {
    return _size.value_or(_sprite ? _sprite->Size() : Vector2(0.f));
}

Matrix4 SpriteRenderer::QuadToWorld() const {
    const Vector2 offset = _sprite ? 0.5f - _sprite->Pivot() : Vector2(0.f);
    // The offset applies first, in quad units before scaling, so a flip mirrors about the pivot. A
    // pivot of (0.5, 0) gives an offset of (0, 0.5), half the sprite's height.
    return glm::translate(glm::scale(Owner().WorldMatrix(), Vector3(Size() * _flip, 1.f)), Vector3(offset, 0.f));
}

Bounds SpriteRenderer::WorldBounds() const {
    return Mesh::Quad()->GetBounds().Transformed(QuadToWorld());
}

void SpriteRenderer::Submit(DrawList& draws, const Camera&) {
    if (!_sprite) {
        return;
    }
    const Rect uv = _sprite->UvRect();
    for (int slot = 0; slot < std::ssize(Materials()); ++slot) {
        Draw draw = MakeDraw(*Mesh::Quad(), slot);
        draw.instance = {QuadToWorld(), _color.ToVector4(), {uv.x, uv.y, uv.width, uv.height}};
        draw.texture = _sprite->GetTexture().Get();
        draws.Add(draw);
    }
}

} // namespace Corvel
