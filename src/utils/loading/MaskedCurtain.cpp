#include "utils/loading/MaskedCurtain.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {
namespace {

/// Wide enough for a thin shape to clear the screen's corners, in heights of the screen.
constexpr float OpenHole = 3.6f;
constexpr float LeastHole = 0.01f;
/// The smallest shape that still shows, in heights of the screen; a smaller one leaves the player a black screen.
constexpr float SmallestShownHole = 0.06f;
constexpr float FadeIn = 0.12f;
/// How far toward white the shut curtain's drop is drawn, so that it shows on the curtain's own colour.
constexpr float ShutShapeLightening = 0.45f;

} // namespace

MaskedCurtain& MaskedCurtain::AddTo(Node& node, Ref<Sprite> mask, Color color) {
    RectTransform::Of(node).Stretch();
    auto& curtain = node.Add<MaskedCurtain>();
    curtain.SetMaterial(Material::Shared("masked-transition"));
    curtain.SetRaycastTarget(true);
    curtain.SetSprite(std::move(mask));
    curtain.SetColor(color);
    return curtain;
}

float MaskedCurtain::OpacityAt(float coverage) {
    return Math::InverseLerp(0.f, FadeIn, coverage);
}

void MaskedCurtain::SetCoverage(float coverage, float radians) {
    // Cubed, so that most of the time goes to the sizes at which the shape can be made out. It shuts only once the
    // screen is covered, and opens at once to a shape that shows, where the last quarter of each way went by as a
    // shape too small to see.
    const float open = 1.f - Math::Clamp01(coverage);
    const float side = open > 0.f ? SmallestShownHole + (OpenHole - SmallestShownHole) * std::pow(open, 3.f) : 0.f;
    SetMeshValue(_side, side);
    SetMeshValue(_radians, radians);
}

void MaskedCurtain::BuildMesh(CanvasMesh& mesh) {
    const Ref<Sprite>& mask = GetSprite();
    const Vector2 shape = mask ? mask->Size() / std::max(mask->Size().x, mask->Size().y) : Vector2(1.f);
    AddLayer(mesh, shape * std::max(_side * GetRect().height, LeastHole), GetColor(), /*isShape=*/false);
    if (_showsShapeWhenShut && _side <= 0.f) {
        AddLayer(mesh, shape * SmallestShownHole * GetRect().height,
                 Lerp(GetColor(), Color(1.f, 1.f, 1.f, GetColor().a), ShutShapeLightening), /*isShape=*/true);
    }
}

void MaskedCurtain::AddLayer(CanvasMesh& mesh, Vector2 hole, Color color, bool isShape) const {
    const Ref<Sprite>& mask = GetSprite();
    const Rect uv = mask ? mask->UvRect() : Rect{};
    const Vector2 right{std::cos(_radians), std::sin(_radians)};
    const std::size_t first = mesh.Vertices().size();
    mesh.AddSprite(GetRect(), {}, color);
    for (CanvasVertex& vertex : mesh.Vertices().subspan(first)) {
        const Vector2 offset = Vector2(vertex.position) - GetRect().Center();
        vertex.uv = Vector2{glm::dot(offset, right), offset.y * right.x - offset.x * right.y} / hole + 0.5f;
        vertex.extra = {uv.x, uv.y, uv.width, uv.height};
        vertex.shape.x = isShape ? 1.f : 0.f;
    }
}

} // namespace Corvel
