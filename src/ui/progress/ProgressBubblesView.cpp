/*
 * Covers the parent with a bubble texture that a shader effect scrolls sideways. Play sets a speed
 * for a while, and a delayed call brings it back to idle. The late update fits the texture to the
 * bar's present shape.
 */
#include "ui/progress/ProgressBubblesView.h"

#include "engine/art/Art.h"
#include "engine/canvas/RawImage.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "ui/effects/UIScrollEffect.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float OffsetMultiplier = 5.f;
constexpr float DurationMultiplier = 2.f;
/// Of the texture.
constexpr float WidthPerHeight = 4.f;

} // namespace

Ref<ProgressBubblesView> ProgressBubblesView::Build(Node& parent, bool invertDirection) {
    Draft root(parent, "Bubbles");
    auto& picture = Kit::Place(root).Fill().Add<RawImage>();
    picture.SetTexture(Art::Get("progress-bubbles")->GetTexture());
    picture.SetMaterial(Material::Shared(UIScrollEffect::ScrollShaderName));

    auto& view = root->Add<ProgressBubblesView>();
    view._scrollEffect = root->Add<UIScrollEffect>();
    view._direction = invertDirection ? 1.f : -1.f;
    return root.Wake(view);
}

void ProgressBubblesView::Play(float fillPercent, float fillDuration) {
    // An earlier delayed call would otherwise put the new speed back to idle too soon.
    _fillTween.Kill();
    const float seconds = DurationMultiplier * fillPercent + fillDuration;
    // With no gain and no time there is nothing to divide by below.
    if (seconds <= 0.f) {
        SetSpeed(IdleSpeed);
        return;
    }
    // A gain of 0.2 over 0.5 s lasts 2 * 0.2 + 0.5 = 0.9 s, at a speed of 0.5 / 0.9, or about
    // 0.56.
    SetSpeed(fillPercent * fillDuration * OffsetMultiplier / seconds);
    _fillTween = Tween::DelayedCall(this, seconds, [this] { SetSpeed(IdleSpeed); });
}

void ProgressBubblesView::OnLateUpdate() {
    // The bubbles stay round however long the bar is.
    RawImage& picture = *Owner().Get<RawImage>();
    if (const Rect& rect = picture.GetRect(); !rect.IsEmpty()) {
        // The picture is four times as wide as high, so a bar of 400 by 50 shows 400 / 200 = 2
        // repeats.
        picture.SetUvRect({0.f, 0.f, rect.width / (rect.height * WidthPerHeight), 1.f});
    }
}

void ProgressBubblesView::SetSpeed(float speed) const {
    _scrollEffect->SetScrollSpeed({_direction * speed, 0.f});
}

} // namespace Corvel
