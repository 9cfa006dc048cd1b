/*
 * Builds a white streak with a golden glow and fades both through one canvas group. Play and Fade
 * share a single tween, so the later call takes over from the alpha reached so far.
 */
#include "ui/progress/ProgressDividerView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float FadeInSeconds = 0.1f;
constexpr float FadeOutSeconds = 0.5f;

} // namespace

Ref<ProgressDividerView> ProgressDividerView::Build(Node& parent) {
    using namespace Kit;
    Draft root(parent, "Divider");
    auto& view = Place(root).Dock(Anchor::Right, 10.f, -5.f, -8.f).Add<ProgressDividerView>();
    view._canvasGroup = root->Add<CanvasGroup>();
    view._canvasGroup->SetAlpha(0.f);
    view._colorImage = Glow(root, Theme::Gold, 40.f).Fill(-12.f);
    Box(root, Colors::White, RoundedBox::Round);
    return root.Wake(view);
}

void ProgressDividerView::Play(float duration) {
    _fade.Kill();
    // The insert time counts from the start of the sequence, and max keeps the fade-out from
    // cutting into the fade-in: a duration of 0.05 waits until 0.1 s, while 0.4 starts there and
    // ends at 0.9 s.
    _fade = Tween::Sequence()
                .Append(Tween::Fade(*_canvasGroup, 1.f, FadeInSeconds))
                .Insert(std::max(duration, FadeInSeconds), Tween::Fade(*_canvasGroup, 0.f, FadeOutSeconds));
}

void ProgressDividerView::Fade(float alpha, float duration) {
    _fade.Kill();
    _fade = Tween::Fade(*_canvasGroup, alpha, duration);
}

void ProgressDividerView::SetColor(const Color& color) const {
    _colorImage->SetColor(color);
}

} // namespace Corvel
