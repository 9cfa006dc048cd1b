/*
 * Registers the screens and popups of the chapters, all of which require ChaptersV1Config, as does
 * the chapters' intro screen in HomeViews.cpp.
 */
#include "app/views/GameViews.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/levelend/ChaptersLevelCompletedScreenView.h"
#include "meta/chapters/levelend/ChaptersLevelEndScreenView.h"
#include "meta/chapters/season/ChapterLeaderboardScreenView.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/chapters/season/ChaptersLeaderboardExplanationPopupView.h"
#include "meta/chapters/season/ChaptersSeasonScreenView.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"

namespace Corvel {

void GameViews::AddChapterScreens(UIConfiguration& views) {
    // Alone in this list, the season screen names a layer and adds a condition to the required
    // configuration. The others leave their layer to the defaults of UIConfiguration.
    views.AddScreen<ChaptersSeasonScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Cached()
        .Requires(typeid(ChaptersV1Config))
        .When(MakeRef<ChaptersScreenAvailabilityCondition>());
    // typeid needs the complete class, so the include of ChaptersV1Config.h must stay although no
    // member of it is used here.
    views.AddScreen<ChaptersLevelEndScreenView>().Cached().Requires(typeid(ChaptersV1Config));
    views.AddScreen<ChaptersLevelCompletedScreenView>().Requires(typeid(ChaptersV1Config));
    views.AddScreen<ChapterLeaderboardScreenView>().Requires(typeid(ChaptersV1Config));
    views.AddPopup<ChaptersExplanationPopupView>().Requires(typeid(ChaptersV1Config));
    views.AddPopup<ChaptersLeaderboardExplanationPopupView>().Requires(typeid(ChaptersV1Config));
}

} // namespace Corvel
