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

// Words that come take a press, a tap or their Escape, as soon as they begin to show: the player who sees them
// fade in has seen the way out. Words that go take none from the moment they begin to go.
void NoThanksButtonView::FadeTo(bool isShown, bool instantly) {
    _button->SetInteractable(isShown);
    _fade.Kill();
    _fade = Tween::Fade(*_text, isShown ? 1.f : 0.f, FadeSeconds).Unscaled();
    if (instantly) {
        _fade.Complete();
    }
}

} // namespace Corvel
