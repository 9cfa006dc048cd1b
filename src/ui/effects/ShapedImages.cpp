/*
 * Builds image meshes of other shapes: one class moves the corners of the ordinary quad, and the
 * other lays a five by five grid of cells from six matching cuts in position and texture space.
 */
#include "ui/effects/ShapedImages.h"

#include "engine/render/Sprite.h"

namespace Corvel {

void FreeformImage::BuildMesh(CanvasMesh& mesh) {
    Image::BuildMesh(mesh);
    const std::span<CanvasVertex> corners = mesh.Vertices();
    // Offsets pair with vertices by index, so a mesh of any other count is left alone.
    if (corners.size() != _offsets.size()) {
        return;
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i].position += ToVector3(_offsets[i]);
    }
}

void CenterFixedImage::BuildMesh(CanvasMesh& mesh) {
    const Ref<Sprite>& sprite = GetSprite();
    if (!sprite || sprite->Border() == Vector4(0.f)) {
        Image::BuildMesh(mesh);
        return;
    }
    const Rect& rect = GetRect();
    const Vector2 size = sprite->GetRect().Size();
    const Vector2 low(sprite->Border().x, sprite->Border().y);
    const Vector2 high(sprite->Border().z, sprite->Border().w);
    // Shrinks borders that do not fit: 30 + 30 in a width of 40 gives 2/3, so each side takes 20.
    // The inner 1 prevents division by zero on an axis without borders.
    const Vector2 fit = glm::min(rect.Size() / glm::max(low + high, 1.f), 1.f);

    // The middle two cuts ignore the rectangle's size: a sprite 100 wide with an ornament from 0.4
    // to 0.6, centred at x 200, gives 190 and 210.
    const std::array cuts{rect.Min(),
                          rect.Min() + low * fit,
                          rect.Center() + size * (_centerArea.Min() - 0.5f),
                          rect.Center() + size * (_centerArea.Max() - 0.5f),
                          rect.Max() - high * fit,
                          rect.Max()};
    std::array uvs{Vector2(0.f), low / size, _centerArea.Min(), _centerArea.Max(), 1.f - high / size, Vector2(1.f)};
    for (Vector2& uv : uvs) {
        uv = sprite->UvRect().Min() + sprite->UvRect().Size() * uv;
    }

    constexpr int Cells = 5;
    for (int column = 0; column < Cells; ++column) {
        for (int row = 0; row < Cells; ++row) {
            const auto cell = [=](const auto& at) {
                return Rect::FromMinMax({at[column].x, at[row].y}, {at[column + 1].x, at[row + 1].y});
            };
            if (_fillCenter || column != Cells / 2 || row != Cells / 2) {
                mesh.AddSprite(cell(cuts), cell(uvs), GetColor());
            }
        }
    }
}

} // namespace Corvel
