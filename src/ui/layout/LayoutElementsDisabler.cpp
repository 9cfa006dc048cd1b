/*
 * Switches the listed layout drivers on, rebuilds, waits some frames, rebuilds again and switches
 * them off. RefreshLayout starts this and subscribes to layout changes once the service can be
 * found. A change that arrives while the component is inactive stays noted in _isLayoutDirty until
 * OnEnable.
 */
#include "ui/layout/LayoutElementsDisabler.h"

#include "core/screen/ScreenLayoutService.h"
#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"

namespace Corvel {

namespace {

bool DrivesLayout(CanvasRole role) {
    return role == CanvasRole::LayoutGroup || role == CanvasRole::LayoutElement || role == CanvasRole::Fitter;
}

} // namespace

void LayoutElementsDisabler::RefreshLayout() {
    _isLayoutDirty = false;
    if (!_isSubscribedToLayoutChanged && _screenLayoutService.TryGet()) {
        _screenLayoutService->LayoutChanged.Subscribe(this, &LayoutElementsDisabler::OnLayoutChanged);
        _isSubscribedToLayoutChanged = true;
    }
    // An earlier pass left the drivers off, and the rebuilds need them on.
    SetDriversEnabled(true);
    DisableAfterLayout(InitMainTokenSource()).Forget();
}

void LayoutElementsDisabler::OnEnable() {
    if (_isLayoutDirty) {
        RefreshLayout();
    }
}

void LayoutElementsDisabler::OnLayoutChanged() {
    _isLayoutDirty = true;
    if (IsActiveAndEnabled()) {
        RefreshLayout();
    }
}

Task<> LayoutElementsDisabler::DisableAfterLayout(CancellationToken token) {
    Rebuild();
    if (DisableDelayFrames >= 1) {
        co_await DelayFrame(DisableDelayFrames, token);
    }
    // Takes in what changed during the wait, and must come before the drivers go off. With a delay
    // below 1 it follows the first rebuild directly.
    Rebuild();
    SetDriversEnabled(false);
}

void LayoutElementsDisabler::Rebuild() const {
    CanvasSystem::Update();
    if (LayoutRoot) {
        Layout::RebuildNow(*LayoutRoot);
    }
}

void LayoutElementsDisabler::SetDriversEnabled(bool isEnabled) const {
    for (const Handle<CanvasElement>& element : LayoutElements) {
        if (element && DrivesLayout(element->Role())) {
            element->SetEnabled(isEnabled);
        }
    }
}

} // namespace Corvel
