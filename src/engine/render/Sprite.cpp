/*
 * Describes a pixel rectangle of a texture and converts it to texture coordinates and world units.
 */
#include "engine/render/Sprite.h"

namespace Corvel {

Sprite::Sprite(Ref<Texture> texture) : Sprite(texture, Rect{0.f, 0.f, texture->Size().x, texture->Size().y}) {}

Sprite::Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit), _border(border) {}

Rect Sprite::UvRect() const {
    const Vector2 size = _texture->Size();
    return {_rect.x / size.x, _rect.y / size.y, _rect.width / size.x, _rect.height / size.y};
}

Vector2 Sprite::Size() const {
    return Vector2(_rect.width, _rect.height) / _pixelsPerUnit;
}

Bounds Sprite::GetBounds() const {
    // The pivot is the origin: a 100x50 sprite at 100 pixels a unit with pivot (0, 0) has its
    // centre at (0.5, 0.25).
    return Bounds::FromCenter(Vector3((0.5f - _pivot) * Size(), 0.f), Vector3(Size(), 0.f));
}

} // namespace Corvel
