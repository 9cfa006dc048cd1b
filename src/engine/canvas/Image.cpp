/*
 * Builds an image's mesh by one of three routes: a box, nine slices or a single quad. Linear fills
 * shorten the area before anything is added, while radial fills cut a finished quad into a fan of
 * triangles or draw a ring as an arc. Setters only mark the mesh dirty, so the choice of route is
 * made afresh in BuildMesh.
 */
#include "engine/canvas/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr float TopDegrees = 90.f;
constexpr float EighthTurn = 45.f;
constexpr Rect WholeTexture{0.f, 0.f, 1.f, 1.f};

/// Where a ray from the middle of the unit square leaves it.
Vector2 SquareEdge(float degrees) {
    const Vector2 direction = FromHeading(degrees);
    // Dividing by the larger part stretches the ray to the edge: 90 degrees gives (0.5, 1), and 45
    // degrees gives the corner (1, 1).
    return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

} // namespace

Image::Image() = default;

Image::~Image() = default;

void Image::SetSprite(Ref<Sprite> sprite) {
    SetMeshValue(_sprite, sprite);
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through the clamp and differ even from itself, so each call would dirty the
    // mesh again.
    SetMeshValue(_fillAmount, std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f));
}

Ref<Texture> Image::MainTexture() const {
    return _sprite ? _sprite->GetTexture() : Ref<Texture>{};
}

void Image::BuildMesh(CanvasMesh& mesh) {
    const bool isEmpty = _fillMethod != FillMethod::None && _fillAmount <= 0.f;
    // SpriteArea reads the sprite without a check when the aspect is preserved, so that case has
    // to end here.
    if (isEmpty || (_preservesAspect && !_sprite)) {
        return;
    }
    if (!_sprite && _box) {
        BuildBox(mesh);
    } else if (_sprite && _sprite->Border() != Vector4{0.f} && !_preservesAspect && !IsRadial()) {
        BuildSliced(mesh);
    } else {
        // Rectangle and texture are cut alike, so a linear fill uncovers the picture instead of
        // squeezing it: at 0.25 from the left, both keep their first quarter.
        mesh.AddSprite(FilledPart(SpriteArea()), FilledPart(_sprite ? _sprite->UvRect() : WholeTexture), GetColor());
        CutSector(mesh);
    }
}

// With 0.25 from the right, a `whole` that spans 0 to 200 gives 150 to 200.
Rect Image::FilledPart(const Rect& whole) const {
    Vector2 from{0.f};
    Vector2 to{1.f};
    switch (PlacedFillMethod()) {
    case FillMethod::FromLeft:
        to.x = _fillAmount;
        break;
    case FillMethod::FromRight:
        from.x = 1.f - _fillAmount;
        break;
    case FillMethod::FromBottom:
        to.y = _fillAmount;
        break;
    case FillMethod::FromTop:
        from.y = 1.f - _fillAmount;
        break;
    default:
        break;
    }
    return Rect::FromMinMax(whole.Min() + whole.Size() * from, whole.Min() + whole.Size() * to);
}

Rect Image::FilledBoxArea() const {
    const Rect filled = FilledPart(GetRect());
    const float thickness = std::min(GetRect().width, GetRect().height);
    const float side = std::min(filled.width, filled.height);
    // A 100 by 20 pill with a radius of 10, filled to 0.1, leaves a 10 by 20 strip; it becomes a
    // disc 10 across in the middle of that strip.
    if (side >= thickness || !_box || _box->topRadius * 2.f < thickness) {
        return filled;
    }
    return Rect::FromCenter(filled.Center(), Vector2{side});
}

FillMethod Image::PlacedFillMethod() const {
    if (!GetRectTransform().IsMirrored()) {
        return _fillMethod;
    }
    switch (_fillMethod) {
    case FillMethod::FromLeft:
        return FillMethod::FromRight;
    case FillMethod::FromRight:
        return FillMethod::FromLeft;
    default:
        return _fillMethod;
    }
}

bool Image::IsRadial() const {
    return _fillMethod == FillMethod::Clockwise || _fillMethod == FillMethod::CounterClockwise;
}

float Image::SweepDegrees() const {
    // Negative degrees turn clockwise: half a clockwise fill is -180.
    return (_fillMethod == FillMethod::Clockwise ? -360.f : 360.f) * _fillAmount;
}

Rect Image::SpriteArea() const {
    const Rect& rect = GetRect();
    if (!_preservesAspect) {
        return rect;
    }
    // The smaller scale fits both sides: a 50 by 50 sprite in a 200 by 100 rectangle has scales of
    // 4 and 2, and is drawn 100 by 100.
    const Vector2 scales = rect.Size() / _sprite->GetRect().Size();
    return Rect::FromCenter(rect.Center(), _sprite->GetRect().Size() * std::min(scales.x, scales.y));
}

void Image::BuildBox(CanvasMesh& mesh) const {
    const Rect& rect = GetRect();
    const float radius = std::min(rect.width, rect.height) * 0.5f;
    // Only a stroked, fully round, square box is a circle that an arc can follow.
    const bool isRing = _box->stroke > 0.f && _box->topRadius >= radius && rect.width == rect.height;
    if (isRing && IsRadial()) {
        mesh.AddArc(rect.Center(), radius, _box->stroke, TopDegrees, SweepDegrees(), GetColor());
        return;
    }
    mesh.AddBox(FilledBoxArea(), *_box, GetColor());
    CutSector(mesh);
}

void Image::BuildSliced(CanvasMesh& mesh) const {
    // The filled area is sliced with the whole texture, so the borders keep their size while the
    // middle shortens.
    const Rect area = FilledPart(GetRect());
    const Rect uv = _sprite->UvRect();
    const Vector4 border = _sprite->Border();
    const Vector2 low{border.x, border.y};
    const Vector2 high{border.z, border.w};
    // Borders that do not fit shrink together.
    const Vector2 scale = glm::min(Vector2{1.f}, area.Size() / glm::max(low + high, Vector2{1.f}));
    const Vector2 uvPerPixel = uv.Size() / _sprite->GetRect().Size();
    // Borders of 20 and 20 in an area 30 wide scale by 0.75 to 15 each, which leaves the middle
    // column no width. The texture cuts below stay unscaled, so a shrunken border still shows all
    // of its picture.
    const std::array cuts{area.Min(), area.Min() + low * scale, area.Max() - high * scale, area.Max()};
    const std::array uvs{uv.Min(), uv.Min() + low * uvPerPixel, uv.Max() - high * uvPerPixel, uv.Max()};

    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const auto cell = [&](const std::array<Vector2, 4>& lines) {
                return Rect::FromMinMax({lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y});
            };
            mesh.AddSprite(cell(cuts), cell(uvs), GetColor());
        }
    }
}

void Image::CutSector(CanvasMesh& mesh) const {
    // Only a lone quad can be cut; meshes with any other vertex count stay whole.
    if (!IsRadial() || _fillAmount >= 1.f || mesh.VertexCount() != 4) {
        return;
    }
    // Copied out, because clearing the mesh discards the vertices that the fan is mixed from.
    std::array<CanvasVertex, 4> quad;
    std::ranges::copy(mesh.Vertices(), quad.begin());
    const auto add = [&](Vector2 at) {
        // Corners run from (0, 0) through (0, 1) and (1, 1) to (1, 0); color and texture position
        // blend along with the place.
        return mesh.AddVertex(Blend(Blend(quad[0], quad[1], at.y), Blend(quad[3], quad[2], at.y), at.x));
    };

    mesh.Clear();
    const int center = add(Vector2{0.5f});
    int previous = add(SquareEdge(TopDegrees));
    const float sweep = SweepDegrees();
    // Eighths of a turn meet every corner of the square.
    for (float turned = 0.f; turned < std::abs(sweep);) {
        // The last step is cut to land on the sweep exactly: 0.3 of a turn is 108 degrees, reached
        // at 45, 90 and 108 with three triangles.
        turned = std::min(turned + EighthTurn, std::abs(sweep));
        const int next = add(SquareEdge(TopDegrees + std::copysign(turned, sweep)));
        mesh.AddTriangle(center, previous, next);
        previous = next;
    }
}

} // namespace Corvel
