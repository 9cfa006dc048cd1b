/*
 * Shows one set of components while the button is held and the other while it is not. Pointer
 * events, enabling and disabling all go through SwitchAsync, which disables the opposite set at
 * once and enables the wanted one after its delay. Without a button, the released set simply stays
 * on.
 */
#include "ui/components/buttons/UIButtonActivationHelperView.h"

#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

void SetAllEnabled(const UIButtonActivationHelperView::ComponentSet& set, bool isEnabled) {
    for (const Handle<Component>& component : set.Components) {
        if (component) {
            component->SetEnabled(isEnabled);
        }
    }
}

} // namespace

UIButtonActivationHelperView::UIButtonActivationHelperView(Handle<UIButtonView> button, ComponentSet whilePushed,
                                                           ComponentSet whileReleased)
    : _uiButtonView(std::move(button)),
      _whilePushed(std::move(whilePushed)),
      _whileReleased(std::move(whileReleased)) {}

void UIButtonActivationHelperView::OnEnable() {
    if (_uiButtonView) {
        _uiButtonView->PointerDown.Subscribe(this, &UIButtonActivationHelperView::OnPushed);
        _uiButtonView->PointerUp.Subscribe(this, &UIButtonActivationHelperView::OnReleased);
    }
    // Zero instead of the set's own delay: the released look stands at once.
    SwitchAsync(false, 0.f).Forget();
}

void UIButtonActivationHelperView::OnDisable() {
    if (_uiButtonView) {
        _uiButtonView->PointerDown.UnsubscribeAll(this);
        _uiButtonView->PointerUp.UnsubscribeAll(this);
    }
    SwitchAsync(false, 0.f).Forget();
}

void UIButtonActivationHelperView::OnPushed() {
    SwitchAsync(true, _whilePushed.Delay).Forget();
}

void UIButtonActivationHelperView::OnReleased() {
    SwitchAsync(false, _whileReleased.Delay).Forget();
}

Task<> UIButtonActivationHelperView::SwitchAsync(bool isPushed, float delay) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    SetAllEnabled(isPushed ? _whileReleased : _whilePushed, false);
    // Without a delay the coroutine does not suspend here, so both sets change in one run. A
    // component listed in both ends up enabled, because enabling comes last.
    if (delay > 0.f) {
        co_await Delay(delay, token);
    }
    SetAllEnabled(isPushed ? _whilePushed : _whileReleased, true);
}

} // namespace Corvel
