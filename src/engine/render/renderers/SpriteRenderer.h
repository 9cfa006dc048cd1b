#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Corvel {

/// Draws a sprite in its node's x-y plane. Neighbours from one atlas are drawn as one.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(Ref<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetFlip(bool x, bool y) { _flip = {x ? -1.f : 1.f, y ? -1.f : 1.f}; }
    /// In the node's units; the sprite's own size until one is set.
    Vector2 Size() const;
    void SetSize(Vector2 size) { _size = size; }

    Bounds WorldBounds() const override;
    void Submit(DrawList& draws, const Camera& camera) override;

private:
    Matrix4 QuadToWorld() const;

    Ref<Sprite> _sprite;
    Color _color = Colors::White;
    Vector2 _flip{1.f};
    std::optional<Vector2> _size;
};

} // namespace Corvel
