#pragma once

#include "ui/framework/UIViewKinds.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

/// How a view is opened.
struct UIOpenOptions {
    UINavigationOrigin Origin = UINavigationOrigin::Neutral;
    UITransitionPtr TransitionOverride;
    UITransitionParamsPtr TransitionParams;
    /// Screens only: shows or hides the navigation bar, as suits the screen.
    bool HandleNavBar = true;
    /// Popups only: keeps the open popups beneath it, in place of closing them.
    bool Stack = false;
    bool UseTransition = true;
    /// Popups only: it comes by itself, not at the player's asking, as home's own popups do. See
    /// `UIPopupView::ComesUnbidden`.
    bool Unbidden = false;
};

struct UIOpenRequest : UIOpenOptions {
    UIViewId Type;
    /// A `UIViewDataBox`, or empty.
    Ref<Object> Data;
};

} // namespace Corvel
