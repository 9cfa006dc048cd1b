#pragma once

#include "core/services/CachedService.h"
#include "ui/framework/UIView.h"

namespace Corvel {

/// A view that fills the screen. One is current at a time.
class UIScreenView : public UIView {
public:
    static constexpr const char* DataHint = ". Use OpenScreenAsync<T, TData> and pass data.";

    /// Whether live notifications must wait until another screen is current.
    virtual bool SuppressLiveNotifications() const { return false; }
    /// Whether the arrow keys steer on it, so that they move no focus between its controls.
    virtual bool SteersWithKeys() const { return false; }
    /// The room at each side of its top edge that a live notification leaves free, for the buttons in its corners.
    virtual float LiveNotificationSideRoom() const { return 0.f; }

protected:
    CachedService<UIController> UiController;
};

template <std::derived_from<ScreenData> TData>
using UIScreenViewWith = UITypedView<UIScreenView, TData>;

/// Marks the screen whose opening returns navigation from a match to the menus.
class IHubRootScreen {
public:
    virtual ~IHubRootScreen() = default;
};

} // namespace Corvel
