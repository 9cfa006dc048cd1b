#include "ui/widgets/NoThanksButtonView.h"

#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float FadeSeconds = 0.2f;

} // namespace

Ref<NoThanksButtonView> NoThanksButtonView::Build(Node& parent) {
    const auto words = Kit::LinkButton(parent, "Decline", "NoThanks");
    // Its popups have no cross, so this is their way out.
    Kit::PressOnEscape(words);
    auto& view = words.Add<NoThanksButtonView>();
    view._button = words;
    view._text = words.label;
    words.GetNode().Get<UIButtonView>()->Click.Subscribe(&view, [&view] { view.Click.Raise(); });
    return view;
}

void NoThanksButtonView::SetText(std::string_view text) const {
    _text->SetText(text);
}

void NoThanksButtonView::FadeTo(bool isShown, bool instantly) {
    _button->SetInteractable(false);
    _fade.Kill();
    _fade = Tween::Fade(*_text, isShown ? 1.f : 0.f, FadeSeconds).Unscaled();
    _fade.OnComplete(this, [this, isShown] { _button->SetInteractable(isShown); });
    if (instantly) {
        _fade.Complete();
    }
}

} // namespace Corvel
