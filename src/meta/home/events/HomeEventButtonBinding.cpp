/*
 * Ties an owner to one event button at a time: Bind subscribes to the button's press and
 * destruction, Refresh fills it in or switches it off, and Dispose undoes the subscriptions.
 */
#include "meta/home/events/HomeEventButtonBinding.h"

#include "meta/home/events/EventButtonView.h"

#include <utility>

namespace Corvel {

bool HomeEventButtonBinding::Bind(const Handle<EventButtonView>& button, Action onClick) {
    if (button == _view) {
        return false;
    }
    // The old button is let go even when the new one is empty, so binding an empty handle works as
    // an unbind.
    Dispose();
    if (!button) {
        return false;
    }
    _view = button;
    button->ButtonPressed.Subscribe(this, std::move(onClick));
    button->OnButtonDestroyed.Subscribe(this, &HomeEventButtonBinding::Unbind);
    return true;
}

void HomeEventButtonBinding::Unbind(const Handle<EventButtonView>& button) {
    if (button == _view) {
        Dispose();
    }
}

Handle<EventButtonView> HomeEventButtonBinding::Refresh(bool shown, DateTime endDate) const {
    if (!_view) {
        return nullptr;
    }
    if (!shown) {
        _view->Disable();
        return nullptr;
    }
    _view->Initialize(endDate, /*hasDate=*/true);
    return _view;
}

void HomeEventButtonBinding::Dispose() {
    // The handle is emptied before the calls on the view, so a nested Dispose finds nothing left
    // to release.
    if (const Handle<EventButtonView> view = std::exchange(_view, nullptr)) {
        view->ButtonPressed.UnsubscribeAll(this);
        view->OnButtonDestroyed.UnsubscribeAll(this);
        view->StopUpdates();
    }
}

} // namespace Corvel
