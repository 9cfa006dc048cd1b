#include "meta/home/events/HomeEventButtonBinding.h"

#include "meta/home/events/EventButtonView.h"

#include <utility>

namespace Corvel {

bool HomeEventButtonBinding::Bind(const Handle<EventButtonView>& button, Action onClick) {
    if (button == _view) {
        return false;
    }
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

void HomeEventButtonBinding::Dispose() {
    if (const Handle<EventButtonView> view = std::exchange(_view, nullptr)) {
        view->ButtonPressed.UnsubscribeAll(this);
        view->OnButtonDestroyed.UnsubscribeAll(this);
        view->StopUpdates();
    }
}

} // namespace Corvel
