/*
 * Plays the chapter season in a running game and checks its rules through the controllers and
 * through what the screen shows. A test writes progress into the saved chapter state and the
 * season balance, then starts the game again so that the services come up with it. Currency then
 * arrives from direct gains, match prizes or missions, and levels, points, panel values and the
 * current screen are compared with worked amounts. Services are looked up again after a restart
 * instead of being kept across it. A second fixture does the same with the shipped settings, where
 * the season first has to be unlocked.
 */
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "flow/GameReloader.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/match/GameplayController.h"
#include "journeys/ChapterEntry.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChapterDataModel.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/daily/V2Mission.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldSimulationController.h"
#include "qa/prewarm/ShaderPrewarmDebuggingController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

// The balance of this currency is the progress inside the current level, so setting it in a test
// sets the points too. A level's price is taken out of it when the level is paid.
constexpr auto Season = Currency::PNT_CHPT_1;

/// The chapters switched on, with the intro already seen, so that the home opens on the season's play area.
class ChaptersJourney : public HomeJourney {
protected:
    // The variant is chosen here so that it is in place by the time a test calls OpenHome. A test
    // may still add a configuration of its own before that call.
    ChaptersJourney() {
        ConfigureVariant("chapters");
        // The chapter scene behind the home is another part of the game; an empty one stands in if it is missing.
        if (!Scenes::IsRegistered(ChaptersController::SceneName)) {
            Scenes::Register(std::string(ChaptersController::SceneName), [](Node&) {});
        }
    }

    /// Starts in the chapter at that level, with its rewards claimed so that no celebration waits.
    void OpenSeasonHome(int level = 0, int points = 0) {
        // The game has to be up before the model and the balance can be written, and the start at
        // the end is what makes the home come up with them. Writing after that start would leave
        // the home built for the old progress.
        OpenHome();
        ChapterDataModel::Instance().SetModeEntered(true);
        ChapterDataModel::Instance().SetLatestProgressionMode(ProgressionMode::Chapter);
        ChapterDataModel::Instance().SetLevel(level);
        // The claims are a bit mask with one bit for a level, and -1 has all 64 bits set, so no
        // level counts as unclaimed. Tests that want a pending reward set the mask back to 0 after
        // this method returns.
        ChapterDataModel::Instance().SetClaimedRewards(-1);
        CurrenciesController::SetCurrency(Season, points, /*broadcast=*/false);
        Relaunch();
    }

    /// What the shader prewarmer said it warmed as the game started again, in chapter mode or in the world's.
    std::string PrewarmedOnRelaunch(ProgressionMode mode) {
        // The listener below writes into this string by reference, so the string is declared first
        // and outlives it. Matching messages are joined without a separator, which is enough for
        // callers that search for a substring.
        std::string summaries;
        const Log::Listener listener([&summaries](LogType, std::string_view message) {
            if (message.find("material(s)") != std::string_view::npos) {
                summaries += message;
            }
        });
        // Logging is switched on before the start, because the summaries are written while the
        // game boots and could not be asked for afterwards.
        ShaderPrewarmDebugSettings::SetLogPrewarming(true);
        ChapterDataModel::Instance().SetModeEntered(true);
        ChapterDataModel::Instance().SetLatestProgressionMode(mode);
        ChapterDataModel::Instance().SetClaimedRewards(-1);
        Relaunch();
        // Confirms that the boot really took the wanted mode; otherwise the summaries would be
        // compared with the wrong expectation.
        EXPECT_EQ(ChaptersController::CurrentMode(), mode);
        return summaries;
    }

    // Looks the controller up at each call, so a call after a relaunch gets the one of the new
    // start. A test that keeps the reference must not use it across a relaunch.
    static ChaptersController& Chapters() { return *ServiceController::Get<ChaptersController>(); }

    // Kill prizes are season prizes as well: the first flag is set for both kinds, and the second
    // only tells them apart.
    static Ref<GameplayMilestonesPrize> Prize(int quantity, bool isKill) {
        MilestonePrizeRecord record;
        record.CurrencyAmount = {Season, quantity};
        record.IsSeasonPrize = true;
        record.IsSeasonKillPrize = isKill;
        return MakeRef<GameplayMilestonesPrize>(record);
    }

    // Answers an empty string while no screen is current, so it can be polled in a wait and simply
    // compares unequal until the screen arrives.
    static std::string Screen() {
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen ? screen->TypeName() : "";
    }
};

TEST_F(ChaptersJourney, SeasonCurrencyClimbsTheRoadLevelByLevel) {
    OpenSeasonHome();
    ChaptersController& chapters = Chapters();
    ASSERT_EQ(chapters.LevelCount(), 20);
    EXPECT_EQ(chapters.GetLevelThreshold(0), 4);
    // Level 20 lies past the last one that can be paid, since the twenty levels count from 0 to
    // 19. The answer is then -1, which callers have to tell from a price.
    EXPECT_EQ(chapters.GetLevelThreshold(20), -1);
    EXPECT_EQ(chapters.RequiredCurrencyToReach(20), 250);
    EXPECT_EQ(chapters.CurrenciesUntilStadium(), 250);

    // OpenSeasonHome marked the rewards as claimed. They are cleared here so that the two levels
    // gained below leave two rewards pending.
    ChapterDataModel::Instance().SetClaimedRewards(0);
    // The starting balance is set without a broadcast, so the gain on the next line is the step
    // under test. 3 + 6 = 9, less 4 and 4 for two levels, leaves the 1 point expected below.
    CurrenciesController::SetCurrency(Season, 3, /*broadcast=*/false);
    CurrenciesController::AddCurrency(Season, 6, Placement::debug);
    EXPECT_EQ(chapters.Level(), 2) << "3 + 6 pays level 0 (4) and level 1 (4)";
    EXPECT_EQ(chapters.Points(), 1);
    EXPECT_TRUE(chapters.PendingReward);
    EXPECT_EQ(chapters.PendingRewardsCount(), 2);
    EXPECT_EQ(ChapterDataModel::Instance().Level(), 2) << "saved at once";
    // The two levels have used up 8 and 1 is in hand, so 241 of the 250 remain. Points inside the
    // current level count towards the stadium as well as levels already paid.
    EXPECT_EQ(chapters.CurrenciesUntilStadium(), 250 - 8 - 1);

    // The last level costs 23: a gain past it opens the stadium and keeps the rest as its score.
    ChapterDataModel::Instance().SetLevel(19);
    // 20 is still short of the last level's 23. The gain of 10 makes it 30, which pays the level
    // and leaves 7 over.
    CurrenciesController::SetCurrency(Season, 20, /*broadcast=*/false);
    CurrenciesController::AddCurrency(Season, 10, Placement::debug);
    EXPECT_EQ(chapters.Level(), 20);
    EXPECT_TRUE(chapters.StadiumReached());
    EXPECT_EQ(chapters.NextLevelThreshold(), -1);
    EXPECT_TRUE(chapters.IsLeaderboardTracked());
    EXPECT_EQ(chapters.CurrenciesUntilStadium(), 0);
    _game->Wait(1.f);
}

TEST_F(ChaptersJourney, AMatchEarnsFromItsMilestonesAndTheVideoDoublesIt) {
    OpenSeasonHome();
    ChaptersController& chapters = Chapters();
    // Ordinary and kill prizes are summed before the multiplier is applied: (1 + 1 + 1) x 2 = 6.
    // The gain is credited at once, so 6 - 4 leaves 2 points on level 1.
    EXPECT_EQ(chapters.EarnGamePoints({Prize(1, false), Prize(1, false), Prize(1, true)}, 2.f), 6);
    EXPECT_EQ(chapters.Level(), 1) << "6 pays the first level's 4";
    EXPECT_EQ(chapters.Points(), 2);
    // The product is rounded once, after the sum: 3 x 1.5 = 4.5 becomes 4. Rounding prize by prize
    // would turn each 1.5 into 2 and give 6.
    EXPECT_EQ(chapters.EarnGamePoints({Prize(1, false), Prize(1, false), Prize(1, true)}, 1.5f), 4)
        << "4.5 rounds half to even";
    EXPECT_EQ(chapters.EarnGamePoints({}, 2.f), 0);
    EXPECT_EQ(chapters.EarnGamePoints({Prize(1, true)}, 0.f), 1) << "no multiplier grants the sum as it is";

    std::vector<Ref<GameplayMilestonesPrize>> milestones;
    chapters.GetChaptersMilestones(milestones);
    // Five milestones carry season prizes and the sixth is the bonus game, which has no amount.
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(milestones.size(), 6u);
    EXPECT_FLOAT_EQ(milestones[0]->Position, 0.2f);
    EXPECT_FLOAT_EQ(milestones[4]->Position, 0.9f);
    EXPECT_TRUE(milestones[5]->IsBonusGame && !milestones[5]->HasAmount());

    const auto& kills = chapters.UpdateLastGameKillMilestones(7);
    ASSERT_EQ(kills.size(), 5u);
    // Seven kills have passed the second kill milestone but not the third, which needs 9 as the
    // hint below shows.
    EXPECT_TRUE(kills[1]->Reached && !kills[2]->Reached);
    EXPECT_FLOAT_EQ(kills[0]->Position, 0.2f);

    // A kill count earns on the value that hits a milestone and not on those after it: 6 gives 1,
    // while 7 gives nothing. Without that rule a milestone already passed would pay again with the
    // next kill.
    EXPECT_EQ(chapters.EarnedCurrency(6, 1), 1);
    EXPECT_EQ(chapters.EarnedCurrency(7, 1), 0);
    EXPECT_EQ(chapters.EarnedCurrency(0, 1), 0);
    // The two kinds of milestone are compared by their share of their own bar, not by raw
    // distance. Kills need (9 - 7) / 15 = 0.133 and progress needs (65 - 50) / 100 = 0.15, so the
    // kill milestone is the closer one.
    const auto hint = chapters.TryGetClosestReviveMilestoneHint(50.f, 7);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->IsKillMilestone) << "9 kills is 2/15 of its bar away, 65 % is 0.15 of its";
    EXPECT_EQ(hint->Remaining, 2);
    // 45 - 44.2 leaves 0.8, which is given as a whole 1, so a milestone not yet reached does not
    // read as 0 away.
    const auto next = ChaptersController::TryGetNextMilestone(std::vector<int>{20, 45}, 44.2f, 100.f);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Remaining, 1);
    // Standing exactly on the last milestone counts as having reached it, so there is no next one
    // and the answer is empty.
    EXPECT_FALSE(ChaptersController::TryGetNextMilestone(std::vector<int>{20, 45}, 45.f, 100.f));
    EXPECT_EQ(ChaptersController::MaxScorePerGame(), 20);
}

TEST_F(ChaptersJourney, TheRoadPaysFromItsPatternAndKeepsItsClaims) {
    OpenSeasonHome();
    ChaptersController& chapters = Chapters();
    // Gives an empty string both for a level without a reward and for one whose reward is not a
    // character, so a wrong kind of reward shows up as a plain mismatch instead of a null access.
    const auto character = [&](int level) {
        const auto reward = chapters.TryGetReward(level);
        const auto found = reward ? reward.As<ChapterCharacterReward>() : nullptr;
        return found ? found->CharacterId : std::string();
    };
    EXPECT_EQ(character(0), "chewy");
    EXPECT_EQ(character(3), "puddy");
    EXPECT_EQ(character(15), "chomp");
    const auto fallback = chapters.TryGetReward(18).As<ChapterEcoTapReward>();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->Tap, (CurrencyAmount{Currency::GE, 60})) << "the family is used up by level 18";
    EXPECT_EQ(chapters.TryGetReward(1).As<ChapterEcoTapReward>()->Tap, (CurrencyAmount{Currency::CO, 250}));
    EXPECT_FALSE(chapters.HasRewardAtLevel(19)) << "the last level pays nothing";
    EXPECT_EQ(chapters.GetNextRewardLevelIndex(19), -1);
    // A start below the road is taken as its beginning, so -5 finds level 0. Past the last reward,
    // as on the line above, the answer is -1.
    EXPECT_EQ(chapters.GetNextRewardLevelIndex(-5), 0);
    EXPECT_EQ(chapters.NodeSide(0), RoadLane::Left);
    EXPECT_EQ(chapters.NodeSide(1), RoadLane::Right);

    ChapterDataModel::Instance().SetLevel(3);
    ChapterDataModel::Instance().SetClaimedRewards(0b011);
    // Writing the model directly does not go through the gain that normally raises the flag, so
    // the controller is asked to look again. With levels 0 to 2 finished and bits 0 and 1 set,
    // only level 2 is left to claim.
    chapters.CheckIfPendingReward();
    EXPECT_TRUE(chapters.PendingReward);
    EXPECT_EQ(chapters.PendingRewardsCount(), 1);
    // Read before both claims. Level 2 pays gems and leaves the coins alone, so the 250 compared
    // further down can come only from the claim of level 1.
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    chapters.ClaimCurrencyReward(2, chapters.TryGetReward(2), {});
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE) > 0, true);
    EXPECT_FALSE(chapters.PendingReward);
    EXPECT_EQ(chapters.PendingRewardsCount(), 0);
    // Bit 1 is already set, yet the claim pays. The method does not consult the mask, so it is the
    // caller that decides whether a level may still be claimed.
    chapters.ClaimCurrencyReward(1, chapters.TryGetReward(1), {});
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 250) << "a claim pays its coins once more";
    // Bit 0 is missing while bits 1 and 2 are set. The count runs from level 0 up to the current
    // level 3 and gives 3, although just one bit is clear.
    ChapterDataModel::Instance().SetClaimedRewards(0b110);
    EXPECT_EQ(chapters.PendingRewardsCount(), 3) << "counted from the first unclaimed level";

    // Bit 63 is the sign bit of the signed mask, so the stored value is negative. A store that
    // narrowed the number to 32 bits would lose it.
    ChapterDataModel::Instance().SetClaimedRewards(std::int64_t{1} << 63);
    EXPECT_EQ(ChapterDataModel::Instance().ClaimedRewards(), std::int64_t{1} << 63) << "bit 63 survives the store";

    // On level 4 the characters of levels 0 and 3 have been passed, so chewy and puddy are missing
    // from the list and the four later ones remain, in road order.
    ChapterDataModel::Instance().SetLevel(4);
    std::vector<std::string> unreached;
    chapters.AppendUnreachedSkinsIds(unreached);
    EXPECT_EQ(unreached, (std::vector<std::string>{"chomp", "nibble", "derpit", "noodle"}));
}

TEST_F(ChaptersJourney, ACharacterClaimUnlocksItAndARestartRepairsALostOne) {
    OpenSeasonHome(1);
    const auto skins = ServiceController::Get<SkinController>();
    const auto chewy = skins->TryGetSkinById("chewy");
    ASSERT_TRUE(chewy);
    // Locked only after OpenSeasonHome has returned. Its own restart runs with the rewards claimed
    // and would already undo the lock.
    chewy->SetLocked(true);
    ChapterDataModel::Instance().SetClaimedRewards(0b1);
    // The repair belongs to the start, so the lock and the claim must both be in place before it.
    // The skin is then looked up again through the new start's controller.
    Relaunch();
    EXPECT_FALSE(ServiceController::Get<SkinController>()->TryGetSkinById("chewy")->IsLocked())
        << "claimed but locked is unlocked again at start";
}

TEST_F(ChaptersJourney, SwitchingModesFlipsThePlayAreaAndIgnoresASecondSwitchTooSoon) {
    OpenSeasonHome();
    ChaptersController& chapters = Chapters();
    int swaps = 0;
    std::vector<bool> scenes;
    // This object is the owner the two subscriptions are tied to, so it is kept alive for the
    // whole test, as are the counter and the list that the handlers write to.
    const auto listener = MakeRef<Object>();
    chapters.MainMenuSwapped.Subscribe(listener.Get(), [&](ProgressionMode) { ++swaps; });
    chapters.ChapterSceneToggled.Subscribe(listener.Get(), [&](bool shown) { scenes.push_back(shown); });
    _game->Wait(1.f);

    chapters.SwapToMode(ProgressionMode::Chapter);
    EXPECT_EQ(swaps, 0) << "already there";
    Tap("WorldSwitch");
    EXPECT_EQ(chapters.GetProgressionMode(), ProgressionMode::World);
    EXPECT_TRUE(Reaches("WorldPlay/Play"));
    Look("world");
    chapters.SwapToMode(ProgressionMode::Chapter);
    _game->Wait(0.05f);
    // The tap to the world is the first swap and the return is the second. This repeat, 0.05 s
    // later, must add neither a swap nor a scene change.
    chapters.SwapToMode(ProgressionMode::Chapter);
    EXPECT_EQ(swaps, 2);
    EXPECT_EQ(scenes, (std::vector<bool>{false, true})) << "the scene is kept, and shown again at once";
    EXPECT_EQ(ChapterDataModel::Instance().LatestProgressionMode(), ProgressionMode::Chapter);
    _game->Wait(0.5f);
    Tap("SeasonSwitch");
    EXPECT_EQ(chapters.GetProgressionMode(), ProgressionMode::Chapter) << "the switch of the mode in use does nothing";
    EXPECT_EQ(swaps, 2);
}

// The bar's last tab is the season's or the world's, as the home is: swapped to the world, a player who owns countries
// finds its tab open, where it stayed locked ("Complete a country to unlock") until the game started again.
TEST_F(ChaptersJourney, SwappedToTheWorldAPlayerWithCountriesFindsItsTabOpen) {
    OpenHome();
    WorldSimulationController& world = *ServiceController::Get<WorldSimulationController>();
    for (const auto& country : ServiceController::Get<WorldCountryController>()->AllActiveCountries()) {
        if (!world.Owns(*country)) {
            // One country is enough to open the tab. The loop stops right after taking it, so it
            // does not go on walking the list once ownership has changed.
            world.Take(*country);
            break;
        }
    }
    ChapterDataModel::Instance().SetModeEntered(true);
    ChapterDataModel::Instance().SetLatestProgressionMode(ProgressionMode::Chapter);
    ChapterDataModel::Instance().SetClaimedRewards(-1);
    // The country, the mode and the claims are written before this start, so the game comes up in
    // the season while the player already owns a country. The tab then has to change with the swap
    // alone.
    Relaunch();
    ASSERT_GE(ServiceController::Get<WorldSimulationController>()->OwnedCountryCount(), 1);
    _game->Wait(1.f);
    Tap("WorldSwitch");
    ASSERT_TRUE(Reaches("WorldPlay/Play"));
    _game->Wait(1.f);
    Tap("Bar/World");
    EXPECT_TRUE(_game->WaitUntil([] { return Screen() == "WorldScreenView"; }, 3.f)) << Screen();
    EXPECT_FALSE(_game->Ui().Dump().find("Complete a country to unlock") != std::string::npos);
    Look("world-tab");
}

// Searched for as a substring of the prewarmer's output, count included, so a change in the number
// of materials under this condition has to be made here too.
constexpr std::string_view ChapterArenaShaders =
    "ChaptersV1Config + ChaptersActiveAvailabilityCondition: 3 material(s)";

TEST_F(ChaptersJourney, ASeasonPlayerBootsWithTheChapterArenaShadersWarm) {
    OpenHome();
    const std::string summaries = PrewarmedOnRelaunch(ProgressionMode::Chapter);
    EXPECT_NE(summaries.find(ChapterArenaShaders), std::string::npos) << summaries;
}

TEST_F(ChaptersJourney, AWorldPlayerBootsWithoutThem) {
    OpenHome();
    const std::string summaries = PrewarmedOnRelaunch(ProgressionMode::World);
    // Checked first because it proves that the log was captured at all. Without it, the missing
    // chapter line below would also pass on an empty string.
    EXPECT_NE(summaries.find("Always Prewarmed"), std::string::npos) << summaries;
    EXPECT_EQ(summaries.find("ChaptersActiveAvailabilityCondition"), std::string::npos) << summaries;
}

TEST_F(ChaptersJourney, ALockedSeasonSaysHowManyCountriesAreLeft) {
    // Lowers the requirement to three countries before the game starts. With 1 conquered the
    // message asks for 3 - 1 = 2, and with 2 conquered for 1, in the singular.
    Configure(R"({"Corvel.Chapters.ChaptersV1Config": {"LevelsCompletedFTA": 3}})");
    OpenHome();
    WorldDataModel::Instance().SetTotalCountriesConqueredCount(1);
    Relaunch();
    EXPECT_FALSE(ChaptersController::Unlocked());
    Tap("SeasonSwitch");
    EXPECT_TRUE(Reaches("Complete 2 countries to unlock!"));
    EXPECT_EQ(Chapters().GetProgressionMode(), ProgressionMode::World);
    Look("locked");
    // No restart follows this change: the count is read again when the switch is tapped.
    WorldDataModel::Instance().SetTotalCountriesConqueredCount(2);
    _game->Wait(0.5f);
    Tap("SeasonSwitch");
    EXPECT_TRUE(Reaches("Complete 1 country to unlock!"));

    // The count still stands at 2 of 3, so the single point of currency is the sole reason for the
    // answer below.
    CurrenciesController::SetCurrency(Season, 1, /*broadcast=*/false);
    EXPECT_TRUE(ChaptersController::Unlocked()) << "season currency in hand opens it too";
}

TEST_F(ChaptersJourney, TheIntroOpensOnceAndClosingItEntersTheSeason) {
    // Plain OpenHome, not OpenSeasonHome, which would mark the season as entered and so keep the
    // intro from opening.
    OpenHome();
    EXPECT_TRUE(_game->WaitUntil([] { return Screen() == "ChaptersIntroScreenView"; }, 5.f));
    Look("intro");
    Tap("Go");
    EXPECT_TRUE(_game->WaitUntil([] { return Screen() == "HomeScreenView"; }, 5.f));
    EXPECT_EQ(Chapters().GetProgressionMode(), ProgressionMode::Chapter);
    EXPECT_TRUE(ChapterDataModel::Instance().ModeEntered());
    EXPECT_FALSE(Chapters().ShouldAutoOpenChapter());
    EXPECT_TRUE(Reaches("CANDY COAST"));
    EXPECT_TRUE(Reaches("SeasonPlay/Play"));
    _game->Wait(1.f);
    Look("season-home");
}

TEST_F(ChaptersJourney, ThePanelFillsAsPaintDropsLand) {
    // Level 2 costs 5, so the panel starts at 1/5 and a gain of 3 stays inside the level. No
    // level-up gets in the way of the drops.
    OpenSeasonHome(2, 1);
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return overlay->IsLoaded(); }, 5.f));
    const auto panel = overlay->LevelPanelView();
    _game->Wait(1.f);
    EXPECT_EQ(panel->DisplayedLevel(), 2);
    EXPECT_TRUE(Reaches("1/5"));
    // The balance moves at once, but the panel follows only as drops land, so the transition is
    // started separately and with the same number of drops as was gained.
    CurrenciesController::AddCurrency(Season, 3, Placement::debug);
    overlay->PlayProgressTransition(3, /*animatePanel=*/true);
    _game->Wait(0.6f);
    Look("drops");
    EXPECT_TRUE(_game->WaitUntil([&] { return !overlay->ProgressTransitionPending; }, 5.f));
    _game->Wait(1.f);
    EXPECT_EQ(panel->DisplayedPoints(), 4);
    EXPECT_TRUE(Reaches("4/5"));
    // The bar is drawn between 0.08 and 0.92 of its length, not from 0 to 1. 4/5 = 0.8 therefore
    // shows as 0.8 x 0.84 + 0.08 = 0.752.
    EXPECT_NEAR(panel->DisplayedFill(), 0.8f * 0.84f + 0.08f, 1e-3f);
    Look("filled");
}

// Drops won outside a match, from a mission, take the season up a level with none of its own to fly.
TEST_F(ChaptersJourney, ALevelWonOutsideAMatchLeavesThePanelFreeToRefresh) {
    OpenSeasonHome(0, 3);
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return overlay->IsLoaded(); }, 5.f));
    ChapterDataModel::Instance().SetClaimedRewards(0);
    // 3 + 2 = 5 pays the first level's 4 and leaves 1. With the claims cleared just above, that
    // level's reward is now pending, which the sequence below needs.
    CurrenciesController::AddCurrency(Season, 2, Placement::debug);
    ASSERT_TRUE(Chapters().PendingReward);
    Chapters().TriggerLevelCompletedSequence();
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "ChaptersLevelCompletedScreenView"; }, 10.f)) << Screen();
    _game->Wait(5.f);
    EXPECT_FALSE(overlay->ProgressTransitionPending) << "a transition of no drops never ends";
}

TEST_F(ChaptersJourney, ASeasonMatchWithoutPrizesGoesStraightHome) {
    OpenSeasonHome();
    PlayFromHome();
    // The match is counted when it starts, before any result is known.
    EXPECT_EQ(Chapters().SeasonGameCounts(), 1);
    Match().FinishGame(5.f, /*win=*/false, {});
    EXPECT_TRUE(_game->WaitUntil([] { return Screen() == "HomeScreenView"; }, 15.f)) << Screen();
    EXPECT_EQ(Chapters().Points(), 0);
    // Past the level end's watchdog, which must not take the home for a soft lock (and log an error).
    _game->Wait(3.f);
}

TEST_F(ChaptersJourney, TheSameTwoWeeklyMissionsOfADayPaySeasonCurrency) {
    ConfigureVariant("weekly-missions");
    OpenSeasonHome();
    const ChaptersController& chapters = Chapters();
    for (int day = 0; day < 7; ++day) {
        int paying = 0;
        for (int slot = 0; slot < 4; ++slot) {
            const bool pays = chapters.ShouldRewardChapterCurrency(day, slot);
            // The same question is asked twice because the choice of paying slots must be stable;
            // an answer drawn anew at each call could change between showing a mission and
            // claiming it.
            EXPECT_EQ(pays, chapters.ShouldRewardChapterCurrency(day, slot)) << "day " << day << " slot " << slot;
            paying += pays ? 1 : 0;
        }
        EXPECT_EQ(paying, 2) << "day " << day;
        EXPECT_FALSE(chapters.ShouldRewardChapterCurrency(day, 4)) << "past the day's missions";
    }
    EXPECT_FALSE(chapters.ShouldRewardChapterCurrency(9, 0)) << "a day outside the week has none";
}

TEST_F(ChaptersJourney, ThePanelPointsToTheStadiumOnTheLastLevelAndShowsItsScoreThere) {
    OpenSeasonHome(19, 5);
    const auto panel = ServiceController::Get<ChaptersOverlayView>()->LevelPanelView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Reaches("5/23"));
    EXPECT_TRUE(Reaches("RewardLevel") && Shows("STADIUM"));
    Look("last-level");

    CurrenciesController::AddCurrency(Season, 30, Placement::debug);
    ASSERT_TRUE(Chapters().StadiumReached());
    // No drops are played for this gain, so the panel is told to take the new value itself,
    // without animation.
    panel->SetValue(/*instant=*/true);
    _game->Wait(1.f);
    EXPECT_EQ(panel->DisplayedLevel(), 20);
    // 5 + 30 - 23 = 12 goes to the board; offline it is kept, to be sent once signed in, and the balance holds it.
    EXPECT_EQ(Chapters().Points(), 12);
    EXPECT_TRUE(Shows("STADIUM"));
    EXPECT_EQ(Chapters().WorldRank(), -1) << "no board has been read offline";
    Look("stadium");
}

TEST_F(ChaptersJourney, ADailyMissionOfDropsFliesThemIntoTheLevelPanel) {
    Configure(R"({"Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
    OpenSeasonHome();
    const auto missions = ServiceController::Get<MissionsV2Manager>();
    int slot = 0;
    // The paying slots are not fixed, so the first is searched for. The bound comes first in the
    // condition so that no slot past the day's missions is asked about.
    while (slot < MissionsV2Manager::DailyMissionCount && !missions->IsChapterRewardSlot(slot)) {
        ++slot;
    }
    ASSERT_LT(slot, MissionsV2Manager::DailyMissionCount) << "two of the day's three pay drops";
    EXPECT_EQ(missions->RewardForSlot(slot), ChaptersController::MissionTap);
    Tap("Bar/Missions");
    const auto mission = missions->Missions()[static_cast<std::size_t>(slot)];
    mission->DebugForceComplete();
    _game->Wait(0.3f);
    const auto banner = ServiceController::Get<WeeklyMissionsNotificationController>();
    const Handle<CanvasGroup> bannerFade = banner->Owner().Find("Banner")->Get<CanvasGroup>();
    // The banner has to be on screen before the claim; otherwise its alpha of 0 further down would
    // prove nothing about giving way to the panel.
    ASSERT_TRUE(banner->IsPlaying()) << "the mission that completed announces itself";
    _game->Tap(fmt::format("Mission{}/Content/Claim/Row/ClaimButton", slot));
    // The point is credited on the tap, while its drop is still to land. The panel's own figure is
    // therefore checked only after the transition has ended.
    EXPECT_EQ(Chapters().Points(), 1);
    _game->Wait(0.35f);
    Look("mission-drops");
    // The panel slides in where the banner stood; the banner gives way to it.
    EXPECT_TRUE(ServiceController::Get<ChaptersOverlayView>()->LevelPanelView()->Owner().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(bannerFade->Alpha(), 0.f);
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    EXPECT_TRUE(_game->WaitUntil([&] { return !overlay->ProgressTransitionPending; }, 5.f));
    _game->Wait(1.f);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), 1);
    EXPECT_FALSE(overlay->LevelPanelView()->Owner().ActiveSelf()) << "the panel leaves once the drops have landed";

    // The day's other drops, and home then shows both.
    int other = slot + 1;
    while (other < MissionsV2Manager::DailyMissionCount && !missions->IsChapterRewardSlot(other)) {
        ++other;
    }
    ASSERT_LT(other, MissionsV2Manager::DailyMissionCount);
    missions->Missions()[static_cast<std::size_t>(other)]->DebugForceComplete();
    _game->Wait(1.5f);
    // The finished mission has moved to the top of the list.
    _game->Tap("Content/Claim/Row/ClaimButton");
    EXPECT_EQ(Chapters().Points(), 2);
    _game->Wait(0.35f);
    // Leaves the missions shortly after the claim, while the panel is still at work. The
    // transition has to finish on the home all the same, with both points shown.
    Tap("Bar/Home");
    _game->Wait(4.f);
    Look("mission-drops-home");
    EXPECT_FALSE(overlay->ProgressTransitionPending);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), 2);
}

TEST_F(ChaptersJourney, AWeeklyMissionOfDropsFliesThemIntoTheLevelPanelOverItsScreen) {
    ConfigureVariant("weekly-missions");
    OpenSeasonHome();
    Tap("Bar/Missions");
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<MissionsScreenView>();
    ASSERT_TRUE(screen);
    const auto day = ServiceController::Get<WeeklyMissionsController>()->State()->GetCurrentDay();
    const auto paying = std::ranges::find_if(day->Missions, [](const auto& mission) {
        return mission->PrizeCurrency() && mission->PrizeCurrency()->Currency == Season;
    });
    ASSERT_NE(paying, day->Missions.end()) << "two of the day's missions pay drops";
    (*paying)->SetCompleted();
    // Going home and back shows the missions afresh, and the completed one is then claimed from
    // the first slot, whichever place it held before.
    Tap("Bar/Home");
    _game->Wait(4.f);
    Tap("Bar/Missions");
    _game->Wait(1.f);
    Tap("Slot0/Content/Default/Row/ClaimButton");
    EXPECT_EQ(Chapters().Points(), 1);
    // After the mission's card has risen from its row.
    _game->Wait(2.1f);
    Look("weekly-drops");
    const auto overlay = ServiceController::Get<ChaptersOverlayView>();
    EXPECT_TRUE(overlay->LevelPanelView()->Owner().ActiveInHierarchy()) << "the panel shows over the missions";
    EXPECT_TRUE(_game->WaitUntil([&] { return !overlay->ProgressTransitionPending; }, 5.f));
    _game->Wait(2.5f);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), 1);
    EXPECT_FALSE(overlay->LevelPanelView()->Owner().ActiveSelf()) << "the panel leaves once the drops have landed";
    Look("weekly-drops-landed");
}

/// The season as it ships: it opens once five countries are conquered, and then introduces itself.
class ShippedSeasonJourney : public HomeJourney {
protected:
    // Polled while the game reloads, when the UI service may not be there yet, so the service
    // itself is optional here and its absence reads as no screen.
    static std::string Screen() {
        const auto ui = ServiceController::TryGet<UIController>();
        const auto screen = ui ? ui->CurrentScreen() : nullptr;
        return screen ? screen->TypeName() : "";
    }

    /// What the conquered countries bring (a chest, an offer, the rating question) is opened, closed or put off, as a
    /// player would.
    void OpenWhatStandsOverTheHome() {
        // Gives up after 80 rounds of half a second, about 40 s of play. A round in which no
        // button matches just waits, which lets a popup finish opening.
        for (int step = 0; step < 80 && !CurrentPopup().empty(); ++step) {
            const Json ui = _game->Ui();
            for (const Json& button : ui["buttons"].Items()) {
                if (const std::string path = button["path"].AsString();
                    path.ends_with("InputBlocker") || path.ends_with("Continue") || path.ends_with("Close") ||
                    path.ends_with("Decline")) {
                    _game->Tap(path);
                    // One tap for each reading of the UI: the tap may close the popup, and the
                    // remaining buttons in this snapshot would then be out of date.
                    break;
                }
            }
            _game->Wait(0.5f);
        }
        ASSERT_TRUE(CurrentPopup().empty()) << CurrentPopup();
    }
};

TEST_F(ShippedSeasonJourney, OpensWithTheFifthCountryAndIntroducesItselfAtHome) {
    OpenHome();
    ASSERT_TRUE(ChaptersController::Enabled());
    WorldDataModel::Instance().SetTotalCountriesConqueredCount(4);
    Relaunch();
    EXPECT_FALSE(ChaptersController::Unlocked());
    OpenWhatStandsOverTheHome();
    Tap("SeasonSwitch");
    EXPECT_TRUE(Reaches("Complete 1 country to unlock!"));

    int opened = 0;
    const auto listener = MakeRef<Object>();
    EventBus::ChapterFtaReached.Subscribe(listener.Get(), [&] { ++opened; });
    // The count is written before the event is fired, because the event carries no number and the
    // unlock is judged by the stored count. 4 of 5 was one short; this makes it 5.
    WorldDataModel::Instance().SetTotalCountriesConqueredCount(5);
    EventBus::FireCountryComplete({});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ChaptersController::Unlocked());

    // The next start introduces the season by itself, over the home, and its button enters it.
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "ChaptersIntroScreenView"; }, 20.f)) << Screen();
    _game->Wait(0.5f);
    Look("shipped-season-intro");
    ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
    OpenWhatStandsOverTheHome();
    EXPECT_TRUE(Reaches("CANDY COAST"));
    EXPECT_TRUE(Reaches("SeasonPlay/Play"));
    _game->Wait(1.f);
    Look("shipped-season-home");
}

} // namespace
} // namespace Corvel
