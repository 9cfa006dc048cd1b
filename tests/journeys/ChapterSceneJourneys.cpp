#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/Image.h"
#include "engine/data/Enum.h"
#include "engine/platform/Locale.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/ChapterEntry.h"
#include "journeys/ChestReveal.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChapterDataModel.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/levelend/ChaptersLevelCompletedScreenView.h"
#include "meta/chapters/levelend/ChaptersLevelEndCurrencyView.h"
#include "meta/chapters/levelend/ChaptersLevelEndScreenView.h"
#include "meta/chapters/rewards/GenericChapterReward.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/CollectionView.h"
#include "meta/chapters/scene/SceneElement.h"
#include "meta/chapters/season/ChapterLeaderboardScreenView.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "meta/chapters/season/ChaptersMapBackground.h"
#include "meta/chapters/season/ChaptersMapChunkRoot.h"
#include "meta/chapters/season/ChaptersSeasonScreenView.h"
#include "meta/chapters/season/NodeRewardUi.h"
#include "meta/chapters/season/NodeUi.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/home/HomeScreenView.h"
#include "meta/levelend/LevelEndController.h"
#include "qa/autorun/sessions/AutoRunSessionUiNavigator.h"
#include "sdk/ads/Placement.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

class ChapterSceneJourney : public HomeJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    ChapterSceneJourney() {
        _screenSize = GetParam();
        ConfigureVariant("home-first");
        ConfigureVariant("chapters");
    }

    Handle<ChaptersLevelEndScreenView> ReachLevelEndPrizes(int& claimed);
    bool LeavesLevelEnd();
    int PaintASeasonMatchToItsLevelEnd();
    static int DropsEarned();

    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }
    /// A point of the window, as a share of its width and height from the top left.
    Vector2 At(float x, float y) const {
        return {x * static_cast<float>(GetParam().x), y * static_cast<float>(GetParam().y)};
    }

    /// As a new player does: the season's intro opens by itself, and its button enters the chapter mode.
    void EnterChapterMode() {
        OpenHome();
        ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
        ASSERT_TRUE(_game->WaitUntil([] {
            return ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>() &&
                   ServiceController::TryGet<ChapterBackgroundController>();
        }));
        _game->Wait(2.f);
    }
};

TEST_P(ChapterSceneJourney, TheRoadStandsBehindTheHomeInTheChapterMode) {
    EnterChapterMode();
    const auto background = ServiceController::Get<ChapterBackgroundController>();
    EXPECT_TRUE(background->IsCameraEnabled());
    EXPECT_EQ(background->LoadedState(), ChapterBackgroundController::BackgroundState::Path);
    Shot("home");

    // At level 0 the reward of node 0 stands 10 ahead and shows; those of nodes 1 and 2 are loaded, not shown.
    const auto reward = [&](int node) {
        for (const Ref<SceneElement>& element : background->Elements()) {
            if (element->IsReward() && element->LevelIndex == node) {
                return element;
            }
        }
        return Ref<SceneElement>();
    };
    ASSERT_TRUE(reward(0) && reward(1) && reward(2) && reward(3));
    EXPECT_EQ(reward(0)->Status, ElementStatus::Spawned);
    EXPECT_EQ(reward(1)->Status, ElementStatus::Loaded);
    EXPECT_EQ(reward(2)->Status, ElementStatus::Loaded);
    EXPECT_EQ(reward(3)->Status, ElementStatus::Unloaded);

    // Hidden, what was shown goes back to its unspawned look, and grows in again when the scene returns.
    background->SetCameraEnabled(false);
    EXPECT_EQ(reward(0)->Status, ElementStatus::Loaded);
    background->SetCameraEnabled(true);
    _game->Wait(0.5f);
    EXPECT_EQ(reward(0)->Status, ElementStatus::Spawned);

    // An opaque screen stops the drawing; a wish to show the scene meanwhile waits for it to go.
    background->SuspendIfVisible();
    EXPECT_FALSE(background->IsCameraEnabled());
    background->SetCameraEnabled(true);
    EXPECT_FALSE(background->IsCameraEnabled());
    background->ResumeRendering();
    EXPECT_TRUE(background->IsCameraEnabled());

    // Moving on a level leaves the passed reward behind for good.
    background->ScrollToLevel(1, 0.f, {});
    _game->Wait(0.5f);
    EXPECT_EQ(reward(0)->Status, ElementStatus::Despawned);
    EXPECT_EQ(reward(1)->Status, ElementStatus::Spawned);
    EXPECT_EQ(reward(3)->Status, ElementStatus::Loaded);
    background->ScrollToLevel(0, 0.f, {});
    _game->Wait(0.5f);
    EXPECT_EQ(reward(0)->Status, ElementStatus::Despawned);
}

TEST_P(ChapterSceneJourney, TheSeasonMapShowsTheRoadFromTheBeachToTheStadium) {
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
    // The first node is the beach's own; the next lies on the piece above it, whose height is added.
    const auto& map = *season->Background();
    EXPECT_EQ(map.NodePosition(0), Vector2Int(0, 420));
    EXPECT_EQ(map.NodePosition(1).y - map.ChunksRoots()[1]->Data().Nodes[0].y, 760);
    EXPECT_THROW(map.NodePosition(levels + 1), std::out_of_range);
    // Nodes ahead show their number; the first reward ahead is the one lit as next.
    EXPECT_TRUE(Shows("NodeUi_1"));
    ASSERT_TRUE(season->Nodes()[1]->RewardUi());
    EXPECT_TRUE(season->Nodes()[1]->RewardUi()->IsHighlighted());
    Shot("season");
    _game->Drag(At(0.5f, 0.31f), At(0.5f, 0.83f), 0.4f);
    _game->Wait(1.f);
    Shot("season-scrolled");
    EXPECT_TRUE(season->IsBubbleShown(/*top=*/false));
}

TEST_P(ChapterSceneJourney, TheSeasonExplainsItselfStepByStep) {
    EnterChapterMode();
    ServiceController::Get<ChaptersController>()->OpenSeasonView();
    _game->Wait(1.f);
    Tap("Explanation");
    ASSERT_EQ(CurrentPopup(), "ChaptersExplanationPopupView");
    const auto popup = ServiceController::Get<UIController>()->CurrentPopup().As<ChaptersExplanationPopupView>();
    EXPECT_TRUE(popup->Sequence()->IsAnimating());
    _game->Wait(1.6f);
    EXPECT_FALSE(popup->Sequence()->IsAnimating());
    Shot("explanation");
    Tap("Close");
    EXPECT_EQ(CurrentPopup(), "");
}

TEST_P(ChapterSceneJourney, TheStadiumBoardWaitsForItsRanksAndGoesBackWhereItCameFrom) {
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->CurrenciesUntilStadium(),
                                      Placement::chapter_level_end_rv_multiplier);
    ASSERT_TRUE(chapters->StadiumReached());
    chapters->OpenLeaderboardView(ChapterLeaderboardOrigin::Map);
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChapterLeaderboardScreenView>());
    }));
    _game->Wait(1.f);
    Shot("waiting");
    const auto board = ServiceController::Get<UIController>()->TryGetCurrentScreen<ChapterLeaderboardScreenView>();
    // Without a server the board never comes, and each retry waits twice as long as the last, up to 32 s.
    std::vector<float> delays;
    for (int i = 0; i < 7; ++i) {
        delays.push_back(board->NextRetryDelay());
    }
    for (std::size_t i = 1; i < delays.size(); ++i) {
        EXPECT_EQ(delays[i], std::min(delays[i - 1] * 2.f, 32.f));
    }
    EXPECT_EQ(delays.back(), 32.f);
    Tap("Back");
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersSeasonScreenView>());
}

TEST_P(ChapterSceneJourney, AtTheStadiumTheRoadGivesWayToItAndTheMapShowsTheBoard) {
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->CurrenciesUntilStadium(),
                                      Placement::chapter_level_end_rv_multiplier);
    ASSERT_TRUE(chapters->StadiumReached());
    for (int level = 0; level < chapters->LevelCount(); ++level) {
        chapters->MarkRewardClaimed(level);
    }
    chapters->CheckIfPendingReward();
    ASSERT_FALSE(chapters->PendingReward);
    const auto background = ServiceController::Get<ChapterBackgroundController>();
    background->SetCameraEnabled(true);
    _game->Wait(1.f);
    EXPECT_EQ(background->LoadedState(), ChapterBackgroundController::BackgroundState::Stadium);
    Shot("stadium-home");

    chapters->OpenSeasonView();
    _game->Wait(1.5f);
    EXPECT_TRUE(Shows("Leaderboard"));
    Shot("stadium-map");
}

TEST_P(ChapterSceneJourney, AChapterCharacterIsRevealedInTheStripOfItsFamily) {
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    Ref<GenericChapterReward> character;
    for (const auto& [level, reward] : chapters->RewardsIdsPerLevel()) {
        if (reward && reward->Type() == RewardType::NewCharacter) {
            character = reward;
            break;
        }
    }
    ASSERT_TRUE(character);
    const Task<> claim = chapters->ClaimSkinRewardAsync(character, {});
    ASSERT_TRUE(_game->WaitUntil([] { return !CurrentPopup().empty(); }));
    _game->Wait(1.f);
    _game->Tap(At(0.5f, 0.5f));
    _game->Wait(3.5f);
    const auto strip = ServiceController::Get<UIController>()->CurrentPopup()->Owner().GetInChildren<CollectionView>();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->IsReady());
    EXPECT_TRUE(strip->EarnedIcon()->GetSprite());
    EXPECT_FLOAT_EQ(strip->EarnedIcon()->GetColor().a, 1.f);
    Shot("family");
    LeaveSkinReveal(*_game);
    EXPECT_TRUE(_game->WaitUntil([&] { return claim.IsCompleted(); }));
}

/// A season match's end with seven knockouts and 42 % painted, up to the moment its continue and video buttons show.
Handle<ChaptersLevelEndScreenView> ChapterSceneJourney::ReachLevelEndPrizes(int& claimed) {
    const auto chapters = ServiceController::Get<ChaptersController>();
    LevelEndModel model;
    model.SkinModel = ServiceController::Get<SkinController>()->GetCurrentSkin();
    model.FillAmount = 0.42f;
    model.KillCount = 7;
    for (const Ref<GameplayMilestonesPrize>& prize : chapters->UpdateLastGameKillMilestones(model.KillCount)) {
        if (prize->Reached) {
            model.MilestonePrizesToClaim.push_back(prize);
        }
    }
    claimed = static_cast<int>(model.MilestonePrizesToClaim.size());
    ServiceController::Get<LevelEndController>()->Open(std::move(model));
    const auto screen = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelEndScreenView>();
    };
    if (!_game->WaitUntil([&] { return static_cast<bool>(screen()); })) {
        return {};
    }
    _game->Wait(1.4f);
    Shot("filling");
    _game->WaitUntil([&] { return screen()->State() == LevelEndState::MilestonesPending; }, 15.f);
    _game->Wait(0.6f);
    return screen();
}

/// All the drops earned so far: those spent on completed levels, and those toward the current one.
int ChapterSceneJourney::DropsEarned() {
    const auto chapters = ServiceController::Get<ChaptersController>();
    return chapters->RequiredCurrencyToReach(chapters->Level()) + chapters->Points();
}

bool ChapterSceneJourney::LeavesLevelEnd() {
    return _game->WaitUntil(
        [] { return !ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelEndScreenView>(); },
        15.f);
}

TEST_P(ChapterSceneJourney, AChapterMatchEndsOnTheSeasonLevelEndWhichGrantsTheDrops) {
    EnterChapterMode();
    const int pointsBefore = DropsEarned();
    int claimed = 0;
    const auto screen = ReachLevelEndPrizes(claimed);
    ASSERT_TRUE(screen);
    ASSERT_GT(claimed, 0);
    EXPECT_EQ(screen->State(), LevelEndState::MilestonesPending);
    EXPECT_EQ(screen->CurrencyView()->CurrencyCount, claimed);
    EXPECT_TRUE(screen->IsVideoOffered());
    Shot("prizes");
    _game->Tap("Continue");
    ASSERT_TRUE(LeavesLevelEnd());
    EXPECT_EQ(DropsEarned(), pointsBefore + claimed);
    _game->Wait(2.f);
    Shot("home-after");
}

// A game closed on the season level end, before its continue, has earned the drops that it showed: the next start
// grants them, once.
TEST_P(ChapterSceneJourney, TheDropsOfALevelEndLeftByClosingTheGameAreGrantedAtTheNextStart) {
    EnterChapterMode();
    const int before = DropsEarned();
    int claimed = 0;
    ASSERT_TRUE(ReachLevelEndPrizes(claimed));
    ASSERT_GT(claimed, 0);
    Relaunch();
    _game->Wait(2.f);
    EXPECT_EQ(DropsEarned(), before + claimed);
    Relaunch();
    _game->Wait(2.f);
    EXPECT_EQ(DropsEarned(), before + claimed) << "granted once";
    Shot("after-restart");
}

// The home that the level end opens leaves the panel to the drops that fly into it, and a player who looks at another
// tab meanwhile comes back to the panel filled.
TEST_P(ChapterSceneJourney, TheLevelPanelFillsWithTheLevelEndsDrops) {
    EnterChapterMode();
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    const int pointsBefore = overlay->LevelPanelView()->DisplayedPoints();
    int claimed = 0;
    ASSERT_TRUE(ReachLevelEndPrizes(claimed));
    ASSERT_GT(claimed, 0);
    const int levelBefore = ServiceController::Get<ChaptersController>()->Level();
    _game->Tap("Continue");
    ASSERT_TRUE(LeavesLevelEnd());
    ASSERT_EQ(ServiceController::Get<ChaptersController>()->Level(), levelBefore) << "the drops fill this level";
    _game->Wait(0.2f);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), pointsBefore) << "the panel filled before the drops";
    const auto atHome = [] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    };
    const auto tapOnceReachable = [this](std::string_view path) {
        ASSERT_TRUE(_game->WaitUntil([&] { return _game->Ui().Dump().find(path) != std::string::npos; }, 5.f)) << path;
        _game->Tap(path);
    };
    tapOnceReachable("NavBar/Mover/Bar/Shop");
    ASSERT_TRUE(_game->WaitUntil([&] { return !atHome(); }, 5.f));
    tapOnceReachable("NavBar/Mover/Bar/Home");
    ASSERT_TRUE(_game->WaitUntil(atHome, 5.f));
    EXPECT_TRUE(_game->WaitUntil([&] { return !overlay->ProgressTransitionPending; }, 10.f));
    _game->Wait(1.f);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), pointsBefore + claimed);
    Shot("home-filled");
}

TEST_P(ChapterSceneJourney, TheLevelEndsVideoDoublesTheDropsBeforeGrantingThem) {
    EnterChapterMode();
    const int pointsBefore = DropsEarned();
    int claimed = 0;
    const auto screen = ReachLevelEndPrizes(claimed);
    ASSERT_TRUE(screen);
    _game->Tap("Double");
    ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesMultiplying; }, 10.f));
    _game->Wait(1.2f);
    Shot("doubling");
    // The counter counts up one by one to twice what the match earned.
    EXPECT_TRUE(_game->WaitUntil([&] { return screen->CurrencyView()->CurrencyCount == 2 * claimed; }, 5.f));
    ASSERT_TRUE(LeavesLevelEnd());
    EXPECT_EQ(DropsEarned(), pointsBefore + 2 * claimed);
}

TEST_P(ChapterSceneJourney, CompletingLevelsCelebratesEachOnTheRoadAndPaysItsReward) {
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    const int drops = chapters->RequiredCurrencyToReach(2);
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, drops, Placement::chapter_level_end_rv_multiplier);
    ASSERT_EQ(chapters->Level(), 2);
    ASSERT_EQ(chapters->PendingRewardsCount(), 2);
    chapters->PendingSeasonCurrency = drops;
    chapters->TriggerLevelCompletedSequence();
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelCompletedScreenView>());
    }));
    _game->Wait(2.5f);
    Shot("first-level");
    const auto celebrating = [] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelCompletedScreenView>());
    };
    // A character's reveal waits for the player; everything else is paid by itself.
    bool revealed = false;
    while (celebrating()) {
        _game->WaitUntil([&] { return !celebrating() || !CurrentPopup().empty(); }, 20.f);
        if (!CurrentPopup().empty()) {
            // A reward that skips its chest shows no chest to tap, not even while the popup fades in.
            EXPECT_FALSE(Shows("Tap to open"));
            EXPECT_FALSE(Shows("Classic chest"));
            Shot("claim");
            LeaveSkinReveal(*_game);
            revealed = true;
        }
    }
    EXPECT_TRUE(revealed);
    EXPECT_EQ(chapters->PendingRewardsCount(), 0);
    EXPECT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }));
}

/// Plays a season match from the home's Play, paints a loop past the first paint milestone, loses, turns down the
/// revive and waits on the season level end for the player's choice. The drops that it shows, or -1.
int ChapterSceneJourney::PaintASeasonMatchToItsLevelEnd() {
    PlayFromHome();
    for (const Handle<Player>& bot : Roster().LivingBots()) {
        bot->SetMovementEnabled(false, &Match());
    }
    const MilestonePrizes prizes = ServiceController::Get<GameplayMilestonesController>()->GetLastGamePrizes();
    // The season's paint milestones each carry a drop, and the bar ends on the bonus round.
    EXPECT_GE(prizes.size(), 2u);
    if (prizes.size() < 2) {
        return -1;
    }
    EXPECT_TRUE(prizes.front()->IsSeasonPrize);
    EXPECT_EQ(prizes.front()->CurrencyAmount.Currency, Currency::PNT_CHPT_1);
    EXPECT_TRUE(prizes.back()->IsBonusGame);
    EXPECT_FALSE(prizes.front()->Reached);

    // A loop of about a fifth of the season's arena, from where the player lands.
    const Vector2 start = Local().Position2D();
    const float side = 50.f;
    const float right = start.x < 0.f ? side : -side;
    const float down = start.y > 0.f ? -side : side;
    const bool looped = DriveThrough({start + Vector2{0.f, down}, start + Vector2{right, down},
                                      start + Vector2{right, 0.f}, start + Vector2{right * 0.1f, 0.f}});
    EXPECT_TRUE(looped);
    const bool reachedFirst = _game->WaitUntil([&] { return prizes.front()->Reached; }, 5.f);
    EXPECT_TRUE(reachedFirst) << Local().ZonePercent();
    if (!looped || !reachedFirst) {
        return -1;
    }
    _game->Wait(0.5f);
    Shot("season-match");
    const int reached = static_cast<int>(std::ranges::count_if(
        prizes, [](const Ref<GameplayMilestonesPrize>& prize) { return prize->IsSeasonPrize && prize->Reached; }));
    const int kills = static_cast<int>(std::ranges::count_if(
        ServiceController::Get<ChaptersController>()->UpdateLastGameKillMilestones(Local().KillCount()),
        [](const Ref<GameplayMilestonesPrize>& prize) { return prize->Reached; }));

    Local().KillPlayer(/*fromVictory=*/false);
    const auto levelEnd = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelEndScreenView>();
    };
    for (int i = 0; i < 3 && !levelEnd(); ++i) {
        // The revive offer, if the match makes one, is turned down.
        _game->WaitUntil([&] { return levelEnd() || Shows("/Decline\"") || Shows("/NoThanks\""); }, 15.f);
        if (!levelEnd()) {
            _game->Wait(0.8f);
            _game->Tap(Shows("/Decline\"") ? "Decline" : "NoThanks");
        }
    }
    const bool opened = _game->WaitUntil([&] { return static_cast<bool>(levelEnd()); }, 15.f);
    EXPECT_TRUE(opened) << _game->Ui().Dump();
    if (!opened || !_game->WaitUntil([&] { return levelEnd()->State() == LevelEndState::MilestonesPending; }, 15.f)) {
        return -1;
    }
    _game->Wait(0.6f);
    EXPECT_EQ(levelEnd()->CurrencyView()->CurrencyCount, reached + kills);
    Shot("season-level-end");
    return reached + kills;
}

TEST_P(ChapterSceneJourney, ASeasonMatchPaintedPastAMilestoneEarnsItsDropsAtTheLevelEnd) {
    EnterChapterMode();
    const int dropsBefore = DropsEarned();
    const int earned = PaintASeasonMatchToItsLevelEnd();
    ASSERT_GT(earned, 0);
    _game->Tap("Continue");
    ASSERT_TRUE(LeavesLevelEnd());
    EXPECT_EQ(DropsEarned(), dropsBefore + earned);
    // Home again, the drops fly into the season's panel, which then reads what the player has.
    _game->Wait(0.6f);
    Shot("season-home-drops");
    ASSERT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return !overlay->ProgressTransitionPending; }, 5.f));
    _game->Wait(2.f);
    const auto chapters = ServiceController::Get<ChaptersController>();
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedLevel(), chapters->Level());
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), chapters->Points());
}

TEST_P(ChapterSceneJourney, ASeasonMatchThatFinishesALevelIsCelebratedAtHomeAndPaysTheLevelsReward) {
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    // One drop short of the first level's cost.
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->GetLevelThreshold(0) - 1,
                                      Placement::chapter_level_end_rv_multiplier);
    ASSERT_EQ(chapters->Level(), 0);
    const int earned = PaintASeasonMatchToItsLevelEnd();
    ASSERT_GT(earned, 0);
    _game->Tap("Continue");
    ASSERT_TRUE(LeavesLevelEnd());
    EXPECT_EQ(chapters->Level(), 1);
    EXPECT_EQ(chapters->PendingRewardsCount(), 1);

    const auto celebrating = [] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelCompletedScreenView>());
    };
    // The home's checks open the celebration by themselves, with the drops that the match earned.
    ASSERT_TRUE(_game->WaitUntil(celebrating, 10.f));
    EXPECT_EQ(chapters->PendingSeasonCurrency, 0) << "handed to the celebration";
    _game->Wait(2.5f);
    Shot("level-up");
    bool revealed = false;
    while (celebrating()) {
        _game->WaitUntil([&] { return !celebrating() || !CurrentPopup().empty(); }, 20.f);
        if (!CurrentPopup().empty()) {
            LeaveSkinReveal(*_game);
            revealed = true;
        }
    }
    EXPECT_TRUE(revealed) << "the first level pays a character";
    EXPECT_EQ(chapters->PendingRewardsCount(), 0);
    EXPECT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }));
    _game->Wait(1.f);
    Shot("level-up-home");
}

TEST_P(ChapterSceneJourney, ALevelWhoseRewardIsClaimedAlreadyIsPassedWithoutPayingItAgain) {
    // Coins on every level, so that each claim shows in the purse.
    Configure(R"({"Corvel.Chapters.ChaptersV1Config": {"RewardsPattern": ["co_13"]}})");
    EnterChapterMode();
    const auto chapters = ServiceController::Get<ChaptersController>();
    ChapterDataModel::Instance().SetClaimedRewards(0b1);
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->GetLevelThreshold(0), Placement::debug);
    ASSERT_EQ(chapters->Level(), 1);
    EXPECT_FALSE(chapters->PendingReward) << "a level passed again keeps its claim";

    // Levels 1 and 2 were paid before; only level 0 is owed, though the celebration plays all three.
    ChapterDataModel::Instance().SetClaimedRewards(0b110);
    ChapterDataModel::Instance().SetLevel(0);
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->RequiredCurrencyToReach(3), Placement::debug);
    ASSERT_EQ(chapters->Level(), 3);
    ASSERT_TRUE(chapters->PendingReward);
    ASSERT_EQ(chapters->PendingRewardsCount(), 3);
    const auto reward = chapters->TryGetReward(0).As<ChapterEcoTapReward>();
    ASSERT_TRUE(reward);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    chapters->TriggerLevelCompletedSequence();
    const auto celebrating = [] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersLevelCompletedScreenView>());
    };
    ASSERT_TRUE(_game->WaitUntil(celebrating, 10.f));
    ASSERT_TRUE(_game->WaitUntil([&] { return !celebrating(); }, 30.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + reward->Tap.Quantity);
    EXPECT_EQ(chapters->PendingRewardsCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChapterSceneJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

/// The season's map in each size of window and each reading direction.
class SeasonMapJourney : public ChapterSceneJourney {
protected:
    SeasonMapJourney() { Locale::Override(Language() + ".UTF-8"); }
    ~SeasonMapJourney() override { Locale::Override(""); }

    static std::string Language() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        return name.find("Arabic") != std::string::npos ? "ar_EG" : "en_US";
    }

    /// The button stands in the window, and nothing else that takes a press lies over any part of it.
    void ExpectClearAndPressable(std::string_view ending) {
        const Json ui = _game->Ui();
        const auto& buttons = ui["buttons"].Items();
        const auto rectOf = [](const Json& item) {
            const Json& r = item["rect"];
            return Rect{r.At(0).AsFloat(), r.At(1).AsFloat(), r.At(2).AsFloat(), r.At(3).AsFloat()};
        };
        const auto found =
            std::ranges::find_if(buttons, [&](const Json& item) { return item["path"].AsString().ends_with(ending); });
        ASSERT_NE(found, buttons.end()) << ending << " cannot be reached: " << ui.Dump();
        const Rect button = rectOf(*found);
        const Rect window{0.f, 0.f, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)};
        EXPECT_TRUE(window.Contains(button.Min()) && window.Contains(button.Max())) << ending << " leaves the window";
        for (const Json& other : buttons) {
            if (&other != &*found && rectOf(other).Overlaps(button)) {
                ADD_FAILURE() << other["path"].AsString() << " lies over " << ending;
            }
        }
    }

    /// As a tester's tour takes a world player into the season: from another screen, with the mode switched there.
    void EnterTheSeasonAwayFromHome() {
        EnterChapterMode();
        Tap("WorldSwitch");
        ASSERT_TRUE(_game->WaitUntil([] { return ChaptersController::CurrentMode() == ProgressionMode::World; }));
        _game->Wait(1.f);
        for (const AutoRunSessionScreen screen :
             {AutoRunSessionScreen::CharacterSelection, AutoRunSessionScreen::Chapters}) {
            Task<Handle<UIScreenView>> opening = AutoRunSessionUiNavigator::OpenScreenAsync(screen, {});
            ASSERT_TRUE(_game->WaitUntil([&] { return !opening.IsPending(); }));
            ASSERT_TRUE(opening.Result()) << Enum::Name(screen);
            _game->Wait(1.f);
        }
        ASSERT_EQ(ChaptersController::CurrentMode(), ProgressionMode::Chapter);
    }

    void Check() {
        const auto language = Language() == "ar_EG" ? "Arabic" : "English";
        Shot(fmt::format("{}-season", language));
        ExpectClearAndPressable("Overlay/Buttons/Explanation");
        Tap("Explanation");
        EXPECT_EQ(CurrentPopup(), "ChaptersExplanationPopupView");
        _game->Wait(1.6f);
        Tap("Close");
        EXPECT_EQ(CurrentPopup(), "");
        // Home again, the panel is there, where the map had its button.
        Tap("NavBar/Mover/Bar/Home");
        ASSERT_TRUE(_game->WaitUntil([] {
            return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
        }));
        _game->Wait(1.f);
        Shot(fmt::format("{}-home", language));
        ExpectClearAndPressable("ChaptersLevelPanel/Body/Card");
    }
};

// The home's season panel stands where the map has its explanation button. Entered away from home, as a tester's tour
// enters it, the season used to bring the panel up over the map, and the button lay half under it.
TEST_P(SeasonMapJourney, ItsButtonsStandClearWhenTheSeasonIsEnteredAwayFromHome) {
    EnterTheSeasonAwayFromHome();
    Check();
}

TEST_P(SeasonMapJourney, ItsButtonsStandClearWhenTheSeasonIsEnteredAwayFromHomeInArabic) {
    EnterTheSeasonAwayFromHome();
    Check();
}

// A wide window too: the map keeps to a phone's shape with bars beside it.
INSTANTIATE_TEST_SUITE_P(Sizes, SeasonMapJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}, Vector2Int{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
} // namespace Corvel
