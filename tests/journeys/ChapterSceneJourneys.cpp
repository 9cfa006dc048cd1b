#include "core/services/ServiceController.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/season/ChaptersSeasonScreenView.h"
#include "meta/chapters/season/NodeUi.h"
#include "ui/framework/UIController.h"

namespace Corvel {
namespace {

class ChapterSceneJourney : public HomeJourney {
protected:
    ChapterSceneJourney() {
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }

    void EnterChapterMode() {
        OpenHome();
        ServiceController::Get<ChaptersController>()->SwapToMode(ProgressionMode::Chapter);
        ASSERT_EQ(ChaptersController::CurrentMode(), ProgressionMode::Chapter);
        _game->WaitUntil([] { return static_cast<bool>(ServiceController::TryGet<ChapterBackgroundController>()); });
        _game->Wait(2.f);
    }
};

TEST_F(ChapterSceneJourney, TheRoadStandsBehindTheHomeInTheChapterMode) {
    EnterChapterMode();
    const auto background = ServiceController::Get<ChapterBackgroundController>();
    EXPECT_TRUE(background->IsCameraEnabled());
    EXPECT_EQ(background->LoadedState(), ChapterBackgroundController::BackgroundState::Path);
    Look("home");
}

TEST_F(ChapterSceneJourney, TheSeasonMapShowsTheRoadFromTheBeachToTheStadium) {
    EnterChapterMode();
    ServiceController::Get<ChaptersController>()->OpenSeasonView();
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersSeasonScreenView>());
    }));
    _game->Wait(1.f);
    const auto season = ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersSeasonScreenView>();
    const int levels = ServiceController::Get<ChaptersController>()->LevelCount();
    ASSERT_EQ(season->Nodes().size(), static_cast<std::size_t>(levels + 1));
    EXPECT_FALSE(season->Nodes()[0]->IsReached());
    Look("season");
    _game->Drag({270.f, 300.f}, {270.f, 800.f}, 0.4f);
    _game->Wait(1.f);
    Look("season-scrolled");
    EXPECT_TRUE(season->IsBubbleShown(/*top=*/false));
}

} // namespace
} // namespace Corvel
