#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/input/Key.h"
#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "features/cohorts/FeatureCohorts.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/adaptive/AdaptiveBotsController.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardView.h"
#include "gameplay/hud/light/LightLeaderboardView.h"
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"
#include "gameplay/hud/reskin/ReskinLeaderboardView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/feedback/BlinkingTrailController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "journeys/HomeJourney.h"
#include "journeys/MatchJourney.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace Corvel {
namespace {

/// Every cohort that ships, each with a journey of its own below.
constexpr std::array<const char*, 11> ShippedCohorts{"Control",      "WeeklyMissions", "FirstWeek",     "ClassicHud",
                                                     "LightHud",     "ReskinnedHud",   "OwnCollision",  "RemoteMusic",
                                                     "AdaptiveBots", "EarlyAssist",    "DeadlyOwnTrail"};

/// A new player of one cohort: its first match and its first return home, where the missions' tab opens its own
/// screen.
class CohortJourney : public HomeJourney, public testing::WithParamInterface<const char*> {
protected:
    CohortJourney() {
        SetCohort(GetParam());
        // Both kinds of missions open from the first game, so that the journey reaches them.
        Configure(R"({"Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0},
                      "Corvel.Missions.Model.WeeklyMissionsConfig": {"FirstTimeAppearance": 0}})");
    }

    bool Is(std::string_view cohort) const { return cohort == GetParam(); }

    static UIController& Ui() { return *ServiceController::Get<UIController>(); }
    static bool IsHome() { return static_cast<bool>(Ui().TryGetCurrentScreen<HomeScreenView>()); }
    static bool IsPlaying() {
        const auto match = ServiceController::TryGet<GameplayController>();
        return match && match->GetLocalPlayer() && Local().IsStarted();
    }

    /// Whether the match shows a view of that type.
    template <class T>
    static bool ShowsInMatch() {
        return std::ranges::any_of(Scenes::FindAll<T>(),
                                   [](const Handle<T>& view) { return view->Owner().ActiveInHierarchy(); });
    }

    /// Steers about the start for a while, as a new player would.
    void Wander() {
        for (const float degrees : {0.f, 90.f, 180.f, 270.f}) {
            _game->Steer(degrees);
            _game->Wait(0.8f);
        }
        _game->Steer(std::nullopt);
    }
};

TEST(Cohorts, EachShippedCohortHasAJourney) {
    Driver game;
    EXPECT_EQ(FeatureCohorts::Names(), std::vector<std::string>(ShippedCohorts.begin(), ShippedCohorts.end()));
    EXPECT_EQ(FeatureCohorts::Current(), "Control") << "a driven game plays the control group";
}

TEST_P(CohortJourney, PlaysItsMatchAndFindsItsMissions) {
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return IsHome() || IsPlaying(); }, 20.f));
    EXPECT_EQ(FeatureCohorts::Current(), GetParam());
    // Only the first week skips the first home screen.
    EXPECT_EQ(IsPlaying(), Is("FirstWeek"));
    EXPECT_EQ(FirstWeekController::IsEnabled(), Is("FirstWeek"));
    if (!IsPlaying()) {
        PlayFromHome();
    }
    Wander();

    // Which match screen, and whose collision.
    const auto& features = FeatureManager::Configuration();
    EXPECT_EQ(features.GameplayUIImprovements.IsEnabled(), !Is("ClassicHud") && !Is("LightHud") && !Is("ReskinnedHud"));
    EXPECT_EQ(features.RemoteMusic.IsEnabled(), Is("RemoteMusic"));
    EXPECT_EQ(features.AllowOwnTrailHit.IsEnabled(), !Is("DeadlyOwnTrail"));
    // The bots' policy: the difficulty tuning's, or the adaptive one's.
    EXPECT_EQ(static_cast<bool>(ServiceController::Get<AbstractBotsController>().As<AdaptiveBotsController>()),
              Is("AdaptiveBots"));
    // The first countries' percent runs ahead, or a weak game is helped in secret.
    EXPECT_EQ(EarlyProgressInterpolationSession::IsActive(), !Is("EarlyAssist"));
    EXPECT_EQ(features.EarlyProgressAssist.IsEnabled(), Is("EarlyAssist"));
    EXPECT_EQ(ShowsInMatch<LightLeaderboardView>(), Is("LightHud"));
    EXPECT_EQ(ShowsInMatch<ReskinLeaderboardView>(), Is("ReskinnedHud"));
    EXPECT_EQ(ShowsInMatch<GameplayRadialProgressBar>(), Is("ReskinnedHud"));
    EXPECT_EQ(ShowsInMatch<GameplayLeaderboardView>(), !Is("LightHud") && !Is("ReskinnedHud"));
    const CustomCollisionController* collision = CustomCollisionController::GetInstance();
    EXPECT_EQ(collision && collision->IsReady(), Is("OwnCollision"));
    Look(std::string(GetParam()) + "-match");

    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    ASSERT_TRUE(_game->WaitUntil(IsHome, 20.f));
    _game->Wait(2.f);
    Look(std::string(GetParam()) + "-home");

    // The first week keeps its missions locked until its third reward.
    if (Is("FirstWeek")) {
        EXPECT_TRUE(FirstWeekController::IsChangeActive(FtueChange::LockedMissions));
        EXPECT_TRUE(Reaches("Play 2 games"));
        EXPECT_TRUE(Reaches("WorldPlay/Play")) << "the chapters' locked switch hides, not the way to play";
        return;
    }
    Tap("Bar/Missions");
    EXPECT_TRUE(_game->WaitUntil(
        [this] {
            return Is("WeeklyMissions") ? static_cast<bool>(Ui().TryGetCurrentScreen<MissionsScreenView>())
                                        : static_cast<bool>(Ui().TryGetCurrentScreen<MissionsV2ScreenView>());
        },
        5.f));
    _game->Wait(1.f);
    Look(std::string(GetParam()) + "-missions");
}

class CohortMenuJourney : public HomeJourney {};

TEST_F(CohortMenuJourney, TheDebugMenuShowsTheCohortAndRestartsTheGameInAnother) {
    OpenHome();
    _game->Press(Key::F1);
    _game->Wait(1.f);
    _game->Tap("Content/Cohorts/Header");
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Current Cohort") && Shows("Forced"));
    _game->Drag({270.f, 800.f}, {270.f, 450.f}, 0.5f);
    _game->Wait(1.f);
    _game->Tap("Cohorts/Body/Cohort/Line/Caption");
    _game->Wait(0.5f);
    _game->Tap("Content/LightHud");
    _game->Wait(0.5f);
    Look("menu");
    _game->Tap("Cohorts/Body/Apply And Restart/Button");
    ASSERT_TRUE(_game->WaitUntil([] { return FeatureCohorts::Current() == "LightHud"; }, 20.f));
    EXPECT_TRUE(FeatureManager::Configuration().LightGameplayUI.IsEnabled());
    EXPECT_EQ(VandorStorage::GetString("FeatureCohorts.Cohort"), "LightHud");
}

class DeadlyOwnTrailJourney : public MatchJourney {
protected:
    DeadlyOwnTrailJourney() { SetCohort("DeadlyOwnTrail"); }
};

TEST_F(DeadlyOwnTrailJourney, TheFirstCountryMarksTheOwnTrailsHitWithARedCrossAndGivesTheLifeBack) {
    StartMatch();
    ASSERT_TRUE(ServiceController::Get<TutorialBotsManager>()->IsTutorialInUsa());
    // Out of the zone, round, and back across the way out.
    for (const auto [degrees, seconds] : {std::pair{90.f, 1.5f}, {0.f, 0.6f}, {270.f, 0.6f}, {180.f, 0.f}}) {
        _game->Steer(degrees);
        _game->Wait(seconds);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsDead(); }, 2.f));
    _game->Steer(std::nullopt);
    EXPECT_EQ(Local().GetDeathReason(), DeathReason::hit_own_trail);
    const Handle<Node> cross = ServiceController::Get<BlinkingTrailController>()->Owner().Find("RedCross");
    ASSERT_TRUE(cross);
    EXPECT_TRUE(cross->ActiveInHierarchy()) << "the cross stands where the trail was hit";
    _game->Wait(0.3f);
    Look("red-cross");
    EXPECT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Scenes::FindFirst<QuickRespawnPopupView>()); }, 3.f));
    EXPECT_TRUE(_game->WaitUntil([] { return !Local().IsDead() && Local().IsStarted(); }, 5.f))
        << "an early death in the first country is undone";
}

/// The quick respawn's cover in each match screen of the cohorts: it closes over the match, and everything of the
/// match's interface lies under it.
class QuickRespawnCoverJourney : public MatchJourney, public testing::WithParamInterface<const char*> {
protected:
    QuickRespawnCoverJourney() { SetCohort(GetParam()); }
};

// Where the cover was read as lying under the ranking, its hole showed what lay beneath, the rows among it. A control
// raised over the popups would stand over the closed cover: at its height, the frame is the cover alone.
TEST_P(QuickRespawnCoverJourney, TheCoverClosesOverTheWholeMatchInterface) {
    StartMatch();
    ASSERT_TRUE(ServiceController::Get<TutorialBotsManager>()->IsTutorialInUsa());
    _game->Wait(1.f);
    Local().Die({.Reason = DeathReason::hit_trail});
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Scenes::FindFirst<QuickRespawnPopupView>()); }, 3.f));
    int frames = 0;
    int wholeFrames = 0;
    for (; Scenes::FindFirst<QuickRespawnPopupView>() && frames < 240; ++frames) {
        _game->Draw();
        const Bitmap frame = Rendering::ReadPixels();
        const bool isWhole = std::ranges::all_of(frame.pixels, [&frame](Color32 pixel) {
            const Color32 first = frame.pixels.front();
            return std::abs(pixel.r - first.r) + std::abs(pixel.g - first.g) + std::abs(pixel.b - first.b) <= 6;
        });
        wholeFrames += isWhole ? 1 : 0;
        if (frames % 3 == 0) {
            Look(fmt::format("{}-frame-{:03}", GetParam(), frames));
        }
        _game->Wait(Driver::FrameSeconds);
    }
    EXPECT_GT(frames, 30) << "the sequence ran";
    EXPECT_GE(wholeFrames, 1) << "something of the match stood over the closed cover";
    EXPECT_TRUE(_game->WaitUntil([] { return !Local().IsDead() && Local().IsStarted(); }, 5.f));
    EXPECT_EQ(_game->State()["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(Huds, QuickRespawnCoverJourney,
                         testing::Values("Control", "ClassicHud", "LightHud", "ReskinnedHud"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Shipped, CohortJourney, testing::ValuesIn(ShippedCohorts),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Corvel
