#pragma once

#include "ui/framework/UIScreenView.h"

namespace Corvel {

struct ChaptersLevelCompletedScreenData : ScreenData {
    /// What the match that completed the levels earned.
    int EarnedCurrency = 0;
};

/// Celebrates the road levels just completed, and pays their rewards.
// TODO(meta/chapters/levelend): the screen itself
class ChaptersLevelCompletedScreenView final : public UIScreenViewWith<ChaptersLevelCompletedScreenData> {};

} // namespace Corvel
