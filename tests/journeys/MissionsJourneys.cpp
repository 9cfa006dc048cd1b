/*
 * Drives the missions screens by taps and compares what they show with the state of the missions
 * manager, the coins and the skins. Many missions are completed through debug calls, so that a
 * test can go straight to the claim, while others are advanced by real matches. Claims start
 * animations and reorder the rows, hence the waits after them. The last fixture boots the game
 * several times on one save folder with chosen dates, to check what a restart keeps and a new day
 * replaces.
 */
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "journeys/HomeJourney.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/RareSkinMission.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/MissionsV2PanelView.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/daily/MissionsV2SlotView.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2Mission.h"
#include "meta/missions/weekly/MissionsListItemCursorView.h"
#include "skins/SkinController.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace Corvel {

namespace {

/// The missions tab, open from the first game.
class MissionsJourney : public HomeJourney {
protected:
    MissionsJourney() {
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
    }

    // Empty unless the missions screen is the current one, so tests also use it to ask whether the
    // tab opened.
    static Handle<MissionsV2ScreenView> Screen() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<MissionsV2ScreenView>();
    }

    static Handle<MissionsV2Manager> Missions() { return ServiceController::Get<MissionsV2Manager>(); }

    /// Home, with the first tier of "Play 75 games" reached there: null unless its banner came.
    Handle<V2Achievement> ReachAGamesTierAtHome() {
        // The tier is completed only once the home is open, as its banner is to appear there.
        OpenHome();
        const auto games = Missions()->GetAchievement("play_games");
        if (!games) {
            return nullptr;
        }
        games->DebugForceCompleteTier();
        return Reaches("Play 75 games") ? games : nullptr;
    }
};

TEST_F(MissionsJourney, TheTabShowsTheDayAndAClaimPaysAndMovesTheTrack) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Shows("Daily reward") && Shows("0/3"));
    Look("daily");

    // The mission at index 1 is the one shown in the row "Mission1", whose button is tapped below.
    const auto mission = Missions()->Missions()[1];
    mission->DebugForceComplete();
    _game->Wait(0.3f);
    EXPECT_TRUE(Shows("Claim"));
    // Read before the tap, because the coins are paid at once and not when the card lands.
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    Tap("Mission1/Content/Claim/Row/ClaimButton");
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + mission->Reward().Quantity);
    // A card grows out of the row, rises and flies into the day's reward.
    _game->Wait(0.5f);
    const auto cards = Scenes::FindAll<MissionsListItemCursorView>();
    EXPECT_TRUE(std::ranges::any_of(cards, [](const auto& card) { return card->Owner().ActiveInHierarchy(); }));
    Look("card");
    _game->Wait(2.5f);
    EXPECT_TRUE(Scenes::FindAll<MissionsListItemCursorView>().empty()) << "the card is gone once it has landed";
    EXPECT_TRUE(Shows("1/3"));
    EXPECT_TRUE(mission->Claimed());
    // The claimed mission has gone to the last row, out of sight.
    EXPECT_EQ(Screen()->Panel()->DailySlots()[2]->Mission(), Handle<V2Mission>(mission));
    Look("claimed");
}

TEST_F(MissionsJourney, TheThirdClaimOfTheDayOpensTheDailyRewardsChest) {
    OpenHome();
    Tap("Bar/Missions");
    // All three are completed up front; the loop below then only has to claim them.
    for (const auto& mission : Missions()->Missions()) {
        mission->DebugForceComplete();
    }
    _game->Wait(0.5f);
    for (int claim = 0; claim < 3; ++claim) {
        // A claimed mission moves to the last row: whichever row still offers its claim is tapped.
        const auto row = [this] {
            for (const char* path : {"Mission0/Content/Claim/Row/ClaimButton", "Mission1/Content/Claim/Row/ClaimButton",
                                     "Mission2/Content/Claim/Row/ClaimButton"}) {
                if (Shows(path)) {
                    return std::string(path);
                }
            }
            return std::string();
        };
        ASSERT_TRUE(_game->WaitUntil([&] { return !row().empty(); }, 5.f)) << claim;
        Tap(row());
        // The row's claim animation and the reorder of the rows take their time.
        _game->Wait(3.5f);
    }
    EXPECT_TRUE(Missions()->CompletedDay());
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PowersChestPopupView"; }, 10.f));
    // The chest counts as pending for as long as its popup is open, while the reward track has
    // already moved on to index 1.
    EXPECT_TRUE(Missions()->IsChestPending());
    EXPECT_EQ(Missions()->MainReward()->Index(), 1);
    ASSERT_TRUE(Reaches("Tap to open"));
    _game->Wait(1.f);
    _game->Tap(Vector2{270.f, 480.f});
    _game->Wait(2.f);
    Look("chest");
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 10.f));
    // Closing the popup settles the chest, and the track starts again from 0/3.
    EXPECT_FALSE(Missions()->IsChestPending());
    EXPECT_TRUE(Shows("0/3"));
    Look("alldone");
}

TEST_F(MissionsJourney, TheLifetimeTabClaimsATierAndABannerOpensIt) {
    const auto games = ReachAGamesTierAtHome();
    ASSERT_TRUE(games);
    Look("banner");
    // A tap on the banner opens the screen on the Lifetime tab, not on the Daily one that the bar
    // opens.
    Tap("LiveNotifications/Banner/Achievement/Card");
    _game->Wait(0.5f);
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->Panel()->CurrentTab(), MissionsV2Tab::Lifetime);

    Tap("Achievement0/Content/Claim/Row/ClaimButton");
    _game->Wait(2.5f);
    // One tier is claimed, and the row moves on from 75 games to the next tier.
    EXPECT_EQ(games->ClaimedTierCount(), 1);
    EXPECT_TRUE(Shows("Play 150 games"));
    Look("lifetime");

    // The next opening is the Daily tab again.
    Tap("Bar/Home");
    Tap("Bar/Missions");
    EXPECT_EQ(Screen()->Panel()->CurrentTab(), MissionsV2Tab::Daily);
}

TEST_F(MissionsJourney, ATierReachedAsAMatchStartsIsBanneredBackHome) {
    OpenHome();
    const auto games = Missions()->GetAchievement("play_games");
    ASSERT_TRUE(games);
    // The second tier is the next game.
    games->LoadProgress(games->GoalForTier(1) - 1, 1);
    PlayFromHome();
    // The tier is reached as the match starts, where no banner of the home can be seen, so the
    // banner has to wait.
    EXPECT_EQ(games->CurrentTier(), 2);
    Local().KillPlayer(/*fromVictory=*/false);
    // The match may end on a screen with either button, so both are accepted.
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    EXPECT_TRUE(Reaches("Play 150 games", 30.f));
    Look("tier-after-match");
}

TEST_F(MissionsJourney, ATierBanneredAsThePlayerStartsAMatchComesBackAfterIt) {
    ASSERT_TRUE(ReachAGamesTierAtHome());
    const auto banners = ServiceController::Get<LiveNotificationService>();
    // The banner must be on show when the match starts, or this would only repeat the case of a
    // banner that was still waiting.
    ASSERT_TRUE(banners->IsShowing());
    PlayFromHome();
    EXPECT_FALSE(Shows("Play 75 games"));
    // The interrupted banner has gone back into the queue, once and not twice.
    EXPECT_EQ(banners->QueuedCount(), 1u);
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    EXPECT_TRUE(Reaches("Play 75 games", 30.f));
    Look("tier-back-home");
}

class LaterMissionsJourney : public MissionsJourney {
protected:
    // Runs after the base constructor, so this value replaces the 0 set there.
    LaterMissionsJourney() { Configure(R"({"Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 1}})"); }
};

TEST_F(LaterMissionsJourney, TheTabStaysLockedUntilTheFirstGameAndThenHoldsTheDay) {
    OpenHome();
    Tap("Bar/Missions");
    EXPECT_FALSE(Screen());
    EXPECT_TRUE(Shows("Games to play until it unlocks: 1"));
    // No missions are dealt before the tab unlocks: the slot exists but is empty.
    EXPECT_FALSE(Missions()->Missions()[0]);

    PlayFromHome();
    LoseAndGoHome();
    _game->Wait(0.5f);
    // One finished game both unlocks the tab and fills the slots.
    ASSERT_TRUE(Missions()->Missions()[0]);
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Shows("Daily reward"));
    EXPECT_TRUE(Shows(Missions()->Missions()[0]->Description()));
}

TEST_F(MissionsJourney, ThreeGamesUnlockTheRareSkinOfTheirMission) {
    OpenHome();
    const auto& skins = *ServiceController::Get<SkinController>();
    // If the skin were unlocked from the start, the check at the end would prove nothing.
    ASSERT_FALSE(skins.IsSkinUnlocked("DONUT"));
    for (int game = 0; game < 3; ++game) {
        PlayFromHome();
        Local().KillPlayer(/*fromVictory=*/false);
        ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f)) << game;
        Tap(Shows("/Claim") ? "Claim" : "Continue");
        // Whatever the home shows on the way (the new skin among them) is passed as a player would.
        bool home = false;
        // Looks every half second for up to 30 seconds and answers at most one thing per round, so
        // that each tap can take effect before the next look.
        for (float waited = 0.f; waited < 30.f && !home; waited += 0.5f) {
            _game->Wait(0.5f);
            if (Shows("Tap to open")) {
                _game->Tap(Vector2{270.f, 480.f});
            } else if (Shows("Play 3 games") && Shows("/Continue")) {
                Look("rare-skin");
                _game->Tap("Continue");
            } else if (Shows("/Continue")) {
                _game->Tap("Continue");
            }
            // The home screen alone is not enough: a popup may still lie over it, and the next
            // game could not be started.
            home =
                CurrentPopup().empty() && ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
        }
        ASSERT_TRUE(home) << game << " " << CurrentPopup();
        if (game == 2) {
            Look("home");
        }
    }
    EXPECT_TRUE(skins.IsSkinUnlocked("DONUT"));
    const auto unlocks = ServiceController::Get<RareSkinsUnlockManager>();
    const auto mission = unlocks->GetMissionById("play_games_1");
    ASSERT_TRUE(mission);
    EXPECT_TRUE(mission->Complete());
}

TEST_F(MissionsJourney, AMatchCountsTowardsTheDaysMissions) {
    // The list of missions is itself JSON inside a string, hence the escaped quotes. With `min`
    // and `max` both 3 the goal is fixed, and the one listed mission lands in the first slot.
    Configure(
        R"({"Corvel.Missions.Model.MissionsV2Config": {"Missions": "[{\"id\":\"play_games\",\"min\":3,\"max\":3,\"round\":1}]"}})");
    OpenHome();
    const auto mission = Missions()->Missions()[0];
    ASSERT_EQ(mission->Id(), "play_games");
    PlayFromHome();
    // The game counts once it is played from the home; the match need not end first.
    EXPECT_EQ(mission->Progress(), 1);
}

/// The same player over several runs of the game, on chosen dates.
class MissionsDaysJourney : public testing::Test {
protected:
    MissionsDaysJourney() {
        std::filesystem::create_directories(_folder);
        Files::Replace(_folder / "missions.json",
                       R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                           "Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false},
                           "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
    }

    ~MissionsDaysJourney() override {
        // The game is closed before its folder is removed, as it keeps its save in there.
        _game.reset();
        std::filesystem::remove_all(_folder);
        EXPECT_EQ(Log::ErrorCount(), _errorsAtStart);
    }

    // Starts a new run on the same save. The previous run is closed first, so two games never
    // share the folder, and whatever a test got from the old run must not be used after this.
    void Boot(DateTime date) {
        _game.reset();
        _game.emplace(
            DriveOptions{.data = _folder / "save",
                         .overlays = {Paths::Asset("config/variants/home-first.json"), _folder / "missions.json"},
                         .date = date});
        ASSERT_TRUE(_game->WaitUntil([] {
            // TryGet, since the services may not exist yet in the first moments of a boot.
            const auto match = ServiceController::TryGet<GameplayController>();
            const auto arena = ServiceController::TryGet<PlaygroundView>();
            return match && match->IsStarted() && arena && arena->IsReady();
        }));
        _game->Wait(1.f);
    }

    void Tap(std::string_view path) {
        _game->Tap(path);
        _game->Wait(0.7f);
    }

    static MissionsV2Manager& Missions() { return *ServiceController::Get<MissionsV2Manager>(); }

    // Copies the ids into strings, so that they can be compared after the run they came from has
    // ended. The order of the slots counts in a comparison.
    static std::array<std::string, 3> Ids() {
        std::array<std::string, 3> ids;
        for (size_t slot = 0; slot < ids.size(); ++slot) {
            ids[slot] = Missions().Missions()[slot]->Id();
        }
        return ids;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("corvel-missions-" + std::to_string(getpid()));
    std::optional<Driver> _game;
    // Taken when the fixture is built, before a game runs, so the destructor compares over all the
    // runs of a test.
    const int _errorsAtStart = Log::ErrorCount();
};

TEST_F(MissionsDaysJourney, AClaimIsPaidOnceAndKeptAcrossARestartAndTheNextDayBringsANewSet) {
    const DateTime day{2027, 1, 4, 10};
    Boot(day);
    const auto ids = Ids();
    const auto mission = Missions().Missions()[0];
    mission->DebugForceComplete();
    Tap("Bar/Missions");
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    // Kept as a number, because the mission belongs to the first run and the reward is needed
    // after the restart.
    const int reward = mission->Reward().Quantity;
    // With a reward of zero, the checks on the coins could not tell one payment from two or none.
    ASSERT_GT(reward, 0);
    Tap("Mission0/Content/Claim/Row/ClaimButton");
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + reward);

    // Later the same day: the same set, the claim kept, nothing paid again.
    Boot(day.AddHours(3));
    EXPECT_EQ(Ids(), ids);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + reward);
    const auto& restored = Missions().Missions();
    EXPECT_EQ(std::ranges::count_if(restored, [](const auto& each) { return each->Claimed(); }), 1);
    EXPECT_EQ(Missions().MainReward()->Progress(), 1);
    // The other two missions are not complete and the first is already claimed, so nothing is left
    // to collect.
    EXPECT_FALSE(Missions().HasClaimableReward());

    // The next morning: three new missions, nothing claimed; the track keeps its step.
    Boot(day.AddDays(1));
    EXPECT_TRUE(std::ranges::none_of(Missions().Missions(), [](const auto& each) { return each->Claimed(); }));
    EXPECT_EQ(Missions().MainReward()->Progress(), 1);
}

TEST_F(MissionsDaysJourney, MidnightPassedInPlayRenewsTheSetWhenTheTabOpens) {
    Boot(DateTime{2027, 1, 4, 23, 59, 0});
    const auto before = Ids();
    // From 23:59:00 the 70 seconds lead at least ten seconds past midnight.
    _game->Wait(70.f);
    // Nothing runs at midnight by itself.
    EXPECT_EQ(Ids(), before);
    Tap("Bar/Missions");
    const auto after = Ids();
    // No new id may come from the day before, and none may appear twice within the new set.
    for (const auto& id : after) {
        EXPECT_EQ(std::ranges::count(before, id), 0) << id;
        EXPECT_EQ(std::ranges::count(after, id), 1) << id;
    }
}

} // namespace

} // namespace Corvel
