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

    /// How long a popup that came by itself hears nothing once it has come in, in real seconds: about as long as a
    /// player takes to see that the screen changed under the keys or the mouse.
    static constexpr float DeafSeconds = 0.6f;
    /// It came by itself, not at the player's asking, as home's own popups come one after another: a press meant for
    /// the screen before it, made as it comes or in its first moment, is lost, and the keys' ring starts on its way out
    /// (its cross, or its "No, thanks"), never on what Enter would press there, which may be a purchase. The navigator
    /// sets it for each opening from `UIOpenOptions::Unbidden`.
    bool ComesUnbidden() const { return _comesUnbidden; }
    void SetComesUnbidden(bool unbidden) { _comesUnbidden = unbidden; }

private:
    void ReleaseVisuals() final;
    void OnShown() final;
    Task<> HearAfterAMoment(UILease deafness, CancellationToken token);

    Handle<RectTransform> _popup;
    bool _hasBackgroundBlitCapture = false;
    bool _comesUnbidden = false;
};

template <std::derived_from<PopupData> TData>
using UIPopupViewWith = UITypedView<UIPopupView, TData>;

} // namespace Corvel
