#include "utils/loading/MaskedLoadingView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"

#include <cmath>

namespace Corvel {

/// Fills its rectangle with its colour, but for a hole where its sprite is opaque.
class MaskedCurtain final : public Image {
public:
    /// `side` is that of the square which the sprite is fitted into, in heights of the curtain.
    void SetHole(float side, float radians) {
        SetMeshValue(_side, side);
        SetMeshValue(_radians, radians);
    }

private:
    void BuildMesh(CanvasMesh& mesh) override {
        const Ref<Sprite>& mask = GetSprite();
        const Vector2 shape = mask ? mask->Size() / std::max(mask->Size().x, mask->Size().y) : Vector2(1.f);
        const Vector2 hole = shape * std::max(_side * GetRect().height, LeastHole);
        const Rect uv = mask ? mask->UvRect() : Rect{};
        const Vector2 right{std::cos(_radians), std::sin(_radians)};

        mesh.AddSprite(GetRect(), {}, GetColor());
        for (CanvasVertex& vertex : mesh.Vertices()) {
            const Vector2 offset = Vector2(vertex.position) - GetRect().Center();
            vertex.uv = Vector2{glm::dot(offset, right), offset.y * right.x - offset.x * right.y} / hole + 0.5f;
            vertex.extra = {uv.x, uv.y, uv.width, uv.height};
        }
    }

    static constexpr float LeastHole = 0.01f;

    float _side = 0.f;
    float _radians = 0.f;
};

namespace {

/// Wide enough for a thin shape to clear the screen's corners, in heights of the screen.
constexpr float OpenHole = 3.6f;
/// Over this much coverage the curtain fades in, for a mask that does not clear them.
constexpr float FadeIn = 0.12f;

} // namespace

Ref<MaskedLoadingView> MaskedLoadingView::Build(Node& parent, std::string name, Ref<Sprite> mask, Color color) {
    Draft root(parent, std::move(name));
    RectTransform::Of(root).Stretch();
    auto& curtain = root->Add<MaskedCurtain>();
    curtain.SetMaterial(Material::Shared("masked-transition"));
    curtain.SetRaycastTarget(true);
    curtain.SetSprite(std::move(mask));
    curtain.SetColor(color);

    auto& view = root->Add<MaskedLoadingView>();
    view._image = curtain;
    return view;
}

void MaskedLoadingView::SetMask(Ref<Sprite> mask, bool forOnce) {
    if (forOnce && !_spriteToRestore) {
        _spriteToRestore = _image->GetSprite();
    }
    _image->SetSprite(std::move(mask));
}

void MaskedLoadingView::SetMaskColor(Color color, bool forOnce) {
    if (forOnce && !_colorToRestore) {
        _colorToRestore = _image->GetColor();
    }
    _image->SetColor(color);
}

void MaskedLoadingView::ApplyCoverage(float coverage) {
    // Cubed, so that most of the time goes to the sizes at which the shape can be made out.
    const float opening = std::pow(1.f - Math::Clamp01(coverage), 3.f);
    _image->SetHole(OpenHole * opening, Math::Lerp(RotationStart, RotationEnd, coverage));
    LoadingViewBase::ApplyCoverage(Math::InverseLerp(0.f, FadeIn, coverage));
}

void MaskedLoadingView::OnHide() {
    LoadingViewBase::OnHide();
    if (const auto sprite = std::exchange(_spriteToRestore, std::nullopt)) {
        _image->SetSprite(*sprite);
    }
    if (const auto color = std::exchange(_colorToRestore, std::nullopt)) {
        _image->SetColor(*color);
    }
}

} // namespace Corvel
