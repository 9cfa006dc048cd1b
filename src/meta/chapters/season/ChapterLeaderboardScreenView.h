#pragma once

#include "meta/chapters/ChaptersController.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

/// The stadium's season leaderboard.
// TODO(meta/chapters/season): the screen itself
class ChapterLeaderboardScreenView final : public UIScreenView {
public:
    using Origin = ChapterLeaderboardOrigin;
};

} // namespace Corvel
