#pragma once

#include "ui/framework/UIView.h"

namespace Corvel {

class RectTransform;

/// A view on the stack over the current screen.
class UIPopupView : public UIView {
public:
    static constexpr const char* DataHint = ". Use OpenPopupAsync<T, TData> and pass data.";

    /// What the transitions scale: unless it is set, the content's "Panel", which `Kit::Popup` makes, or all of it.
    RectTransform& PopupPanel() const;
    void SetPopupPanel(Handle<RectTransform> panel) { _popup = std::move(panel); }

    /// How a popup closes itself.
    virtual void Close();

    virtual bool IsFullScreenAndOpaque() const { return false; }
    /// A popup that holds the screen, as a reveal does, keeps the in-app banners off it while it is open.
    virtual bool SuppressLiveNotifications() const { return false; }
    bool HasBackgroundBlitCapture() const { return _hasBackgroundBlitCapture; }
    void SetBackgroundBlitCapture(bool hasCapture) { _hasBackgroundBlitCapture = hasCapture; }
    bool ShouldSuspendViewsBehind() const { return IsFullScreenAndOpaque() || _hasBackgroundBlitCapture; }

private:
    void ReleaseVisuals() final;

    Handle<RectTransform> _popup;
    bool _hasBackgroundBlitCapture = false;
};

template <std::derived_from<PopupData> TData>
using UIPopupViewWith = UITypedView<UIPopupView, TData>;

} // namespace Corvel
