#pragma once

#include "engine/data/DateTime.h"
#include "engine/object/Object.h"

namespace Corvel {

class EventButtonView;

/// A feature that fills in one of the home screen's event buttons while that screen is open.
class IHomeEventButtonOwner {
public:
    virtual void BindHomeButton(const Handle<EventButtonView>& button) = 0;
    virtual void UnbindHomeButton(const Handle<EventButtonView>& button) = 0;

protected:
    ~IHomeEventButtonOwner() = default;
};

/// An owner's hold on its button.
class HomeEventButtonBinding final : public Object {
public:
    /// Empty while nothing is bound.
    const Handle<EventButtonView>& View() const { return _view; }

    /// False when there is nothing new to fill in: no button, or the same one.
    bool Bind(const Handle<EventButtonView>& button, Action onClick);
    void Unbind(const Handle<EventButtonView>& button);
    void Dispose();
    /// The bound button counting down to `endDate`, for its owner to give it its face; empty when nothing is bound,
    /// or when `shown` is false, in which case the button is switched off.
    Handle<EventButtonView> Refresh(bool shown, DateTime endDate) const;

private:
    Handle<EventButtonView> _view;
};

} // namespace Corvel
