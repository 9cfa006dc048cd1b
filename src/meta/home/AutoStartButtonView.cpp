/*
 * Runs a countdown as a linear fill of the button and reports its end through one callback,
 * whether time ran out or the player pressed. Both ways end in the tween's completion, and
 * `_isPressed` tells them apart.
 */
#include "meta/home/AutoStartButtonView.h"

#include "engine/runtime/Application.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"

namespace Corvel {

Ref<AutoStartButtonView> AutoStartButtonView::Build(Node& parent) {
    Draft root(parent, "NextGame");
    auto& view = Kit::Place(root).Size(620.f, 170.f).Add<AutoStartButtonView>();
    const auto bar = Kit::Bar(root, Kit::Tones::Go, Kit::Ground::Color, 170.f).Fill();
    Kit::Title(root, "LevelEnd/NextGame").Fill(24.f);
    view._fill = bar.fill;
    view._autoStartButton = Kit::AsButton(root);
    // The way on that the screen offers first; Escape keeps to the way back to the menu.
    Kit::PressOnEnter(root);
    return root.Wake(view);
}

void AutoStartButtonView::OnWake() {
    _autoStartButton->Click.Subscribe(this, &AutoStartButtonView::OnPressed);
}

void AutoStartButtonView::SetTimer(float duration, float startValue, std::function<void(bool)> onComplete) {
    // The old countdown is killed before the new one starts, so its callback cannot report for the
    // new one.
    _sequence.Kill();
    _isPressed = false;
    _sequence = Tween::Fill(*_fill, 1.f, duration)
                    .From(startValue)
                    .Ease(Ease::Linear)
                    .OnComplete(this, [this, onComplete = std::move(onComplete)] { onComplete(_isPressed); });
    _isWaitingForFocus = false;
    // A countdown started without focus gets no focus-lost event of its own, so it is paused by
    // hand.
    if (!Application::IsFocused()) {
        OnApplicationFocus(false);
    }
}

void AutoStartButtonView::OnApplicationFocus(bool focused) {
    if (!focused && _sequence.IsPlaying()) {
        _sequence.Pause();
        _isWaitingForFocus = true;
    } else if (focused && std::exchange(_isWaitingForFocus, false)) {
        _sequence.Play();
    }
}

void AutoStartButtonView::SetTakesEnter(bool takes) const {
    if (const auto enter = Owner().Get<Kit::KeyShortcut>()) {
        enter->SetEnabled(takes);
    }
}

void AutoStartButtonView::OnPressed() {
    // Set before `Complete`, because the completion callback reads it.
    _isPressed = true;
    _isWaitingForFocus = false;
    _sequence.Complete();
}

} // namespace Corvel
