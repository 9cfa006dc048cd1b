/*
 * Draws a cover that closes over its parent and opens again, either as a curtain with a hole or as
 * a filling image. SetValue keeps both parts at the same value, and the mask type picks which of
 * them is enabled. ShowAsync and HideAsync run that value through one shared animation, so
 * starting either cancels the other.
 */
#include "gameplay/arena/tutorial/QuickRespawnPopupMask.h"

#include "engine/art/Art.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "utils/loading/MaskedCurtain.h"

namespace Corvel {
namespace {

constexpr Color Cover = Color::Hex(0x3E9BFF);
constexpr float RotationStart = -0.6f;
constexpr float RotationEnd = 0.f;

} // namespace

Ref<QuickRespawnPopupMask> QuickRespawnPopupMask::Build(Node& parent) {
    Draft root(parent, "Mask");
    RectTransform::Of(root).Stretch();
    auto& mask = root->Add<QuickRespawnPopupMask>();
    mask._curtain = MaskedCurtain::AddTo(root->CreateChild("Curtain"), Art::Get("mascot"), Cover);
    mask._fill = root->CreateChild("Fill").Add<Image>();
    mask._fill->SetColor(Cover);
    RectTransform::Of(mask._fill->Owner()).Stretch();
    // Needs both parts in place, and draws the initial value of 0, so the cover starts open.
    mask.SetMaskType(MaskType::MaterialMask);
    return root.Wake(mask);
}

void QuickRespawnPopupMask::SetMaskType(MaskType maskType) {
    _curtain->SetEnabled(maskType == MaskType::MaterialMask);
    _fill->SetEnabled(maskType != MaskType::MaterialMask);
    _fill->SetFillMethod(maskType == MaskType::Radial ? FillMethod::Clockwise : FillMethod::FromBottom);
    SetValue(_value);
}

void QuickRespawnPopupMask::SetValue(float value) {
    _value = Math::Clamp01(value);
    // At 0.5 the curtain is half closed and its rotation is -0.3.
    _curtain->SetCoverage(_value, Math::Lerp(RotationStart, RotationEnd, _value));
    _curtain->SetAlpha(MaskedCurtain::OpacityAt(_value));
    _fill->SetFillAmount(_value);
}

Task<> QuickRespawnPopupMask::ShowAsync(float duration) {
    Owner().SetActive(true);
    _curtain->SetRaycastTarget(true);
    return AnimateValueAsync(0.f, 1.f, duration);
}

Task<> QuickRespawnPopupMask::HideAsync(float duration) {
    _curtain->SetRaycastTarget(false);
    co_await AnimateValueAsync(1.f, 0.f, duration);
    Owner().SetActive(false);
}

Task<> QuickRespawnPopupMask::AnimateValueAsync(float from, float to, float duration) {
    // A duration of zero or less means the default, not an instant change.
    const float seconds = duration > 0.f ? duration : DefaultTransitionDuration;
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    // Real time: the match is paused behind the cover, and only its end resumes it.
    co_await Tween::Value(this, from, to, seconds, [this](float value) { SetValue(value); })
        .Ease(Ease::Linear)
        .Unscaled()
        .Await(token);
    // Without this throw, a hide stopped by a new show would go on to deactivate the node the show
    // has just activated.
    token.ThrowIfCancelled();
}

} // namespace Corvel
