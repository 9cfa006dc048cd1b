#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace Corvel {

/// A rectangle of a texture, with a pivot and the borders that nine-slice drawing keeps unstretched.
class Sprite final : public Object {
public:
    static constexpr float DefaultPixelsPerUnit = 100.f;

    /// The whole texture, pivoted at its centre.
    explicit Sprite(Ref<Texture> texture);
    /// `rect` is in pixels from the bottom left, `pivot` runs from 0 to 1, `border` is left, bottom, right, top in
    /// pixels.
    Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot = Vector2(0.5f), float pixelsPerUnit = DefaultPixelsPerUnit,
           Vector4 border = Vector4(0.f));

    const Ref<Texture>& GetTexture() const { return _texture; }
    Rect GetRect() const { return _rect; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector4 Border() const { return _border; }

    /// The rectangle in texture coordinates.
    Rect UvRect() const;
    /// Width and height in world units.
    Vector2 Size() const;
    /// The box around the pivot, in world units.
    Bounds GetBounds() const;

private:
    Ref<Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    Vector4 _border;
};

} // namespace Corvel
