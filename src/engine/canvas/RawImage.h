#pragma once

#include "engine/canvas/Graphic.h"

namespace Corvel {

/// Draws any part of a texture, such as a camera's picture or a repeating pattern. Empty while it has none.
class RawImage : public Graphic {
public:
    RawImage();
    ~RawImage() override;

    Ref<Texture> MainTexture() const override;
    void SetTexture(Ref<Texture> texture);

    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uv) { SetMeshValue(_uvRect, uv); }

protected:
    void BuildMesh(CanvasMesh& mesh) override;

private:
    Ref<Texture> _texture;
    Rect _uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace Corvel
