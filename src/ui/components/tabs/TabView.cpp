/*
 * Follows its toggle: ValueChanged leads to ShowSelected, which updates the selection mark, the
 * scale and the badge, each only if present.
 */
#include "ui/components/tabs/TabView.h"

#include "engine/canvas/controls/Toggle.h"
#include "engine/scene/Node.h"

namespace Corvel {

TabView::TabView(Toggle& toggle, Look look) : _toggle(toggle), _look(std::move(look)) {
    toggle.ValueChanged.Subscribe(this, &TabView::ShowSelected);
    if (_look.Selection) {
        _look.Selection->SetActive(false);
    }
    UpdateNotification();
}

void TabView::SetNotificationActive(bool active) {
    _isNotificationActive = active;
    UpdateNotification();
}

void TabView::UpdateNotification() const {
    // A badge requested while the tab is selected stays hidden but is remembered, and appears on
    // deselection.
    if (_look.Notification) {
        _look.Notification->SetActive(_isNotificationActive && !_isActive);
    }
}

void TabView::ShowSelected(bool isSelected) {
    _isActive = isSelected;
    if (_look.Selection) {
        _look.Selection->SetActive(isSelected);
    }
    if (_look.View) {
        // Fast switching could otherwise leave a growing tween fighting the shrinking one.
        Tween::KillAll(*_look.View);
        Tween::Scale(*_look.View, isSelected ? _look.MaxScale : 1.f, _look.ScaleTime).Unscaled();
    }
    UpdateNotification();
}

} // namespace Corvel
