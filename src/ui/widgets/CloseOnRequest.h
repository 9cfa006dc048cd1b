#pragma once

#include "ui/kit/Popups.h"

namespace Corvel {

class UIPopupView;

/// Gives a popup that asks nothing of the player its close button, and lets a tap beside its panel close it too.
void CloseOnRequest(UIPopupView& view, const Kit::PopupFrame& frame);

} // namespace Corvel
