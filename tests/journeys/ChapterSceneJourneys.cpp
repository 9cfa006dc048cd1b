#include "core/services/ServiceController.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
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

} // namespace
} // namespace Corvel
