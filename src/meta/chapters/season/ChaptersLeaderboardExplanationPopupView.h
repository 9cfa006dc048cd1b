#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

enum class ExplanationPopupOrigin { Introduction = 0, Leaderboard = 1, Map = 2 };

struct ExplanationPopupData : PopupData {
    ExplanationPopupOrigin Origin = ExplanationPopupOrigin::Introduction;
};

/// Tells how the stadium's leaderboard works.
// TODO(meta/chapters/season): the popup itself
class ChaptersLeaderboardExplanationPopupView final : public UIPopupViewWith<ExplanationPopupData> {};

} // namespace Corvel
