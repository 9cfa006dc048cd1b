#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

/// Tells how the season works.
// TODO(meta/chapters/season): the popup itself
class ChaptersExplanationPopupView final : public UIPopupView {};

} // namespace Corvel
