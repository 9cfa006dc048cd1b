#include "characters/selection/CharacterSelectionScreenView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasGroup.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/ChestReveal.h"
#include "journeys/HomeJourney.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/FirstWeekEventBus.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/config/FirstWeekConfig.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace Corvel {
namespace {

class FirstWeekJourney : public HomeJourney {
protected:
    FirstWeekJourney() { ConfigureVariant("first-week"); }

    static FirstWeekController& Week() { return *ServiceController::Get<FirstWeekController>(); }

    static bool IsHome() {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }

    /// Opens the chest that the home screen hands over, looks at what it reveals, and closes it.
    void OpenTheChest(std::string_view moment) {
        ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Tap to open"); }, 10.f));
        _game->Wait(1.f);
        _game->Tap(Vector2{270.f, 480.f});
        _game->Wait(2.f);
        ASSERT_TRUE(Shows("Continue"));
        Look(moment);
        Tap("Buttons/Continue");
    }

    /// A copy of the save's files as they stand on the disk, as a game killed (-9) now would leave them; a file that
    /// the game is renaming into place just then is left out, as a kill would lose it.
    static void CopyAsAKillWouldLeave(const std::filesystem::path& live, const std::filesystem::path& kill) {
        namespace fs = std::filesystem;
        std::error_code missing;
        for (auto file = fs::recursive_directory_iterator(live, missing); !missing && file != fs::end(file);
             file.increment(missing)) {
            const fs::path to = kill / fs::relative(file->path(), live);
            if (file->is_directory(missing)) {
                fs::create_directories(to);
            } else {
                fs::create_directories(to.parent_path());
                fs::copy_file(file->path(), to, missing);
            }
            missing.clear();
        }
    }

    /// How much of the bar's dark ground shows.
    static float BarGroundAlpha() {
        const Handle<Node> back = ServiceController::Get<NavBarController>()->Owner().Find("Mover/Bar/Back");
        return back ? back->Get<CanvasGroup>()->Alpha() : -1.f;
    }

    static bool ShowsBadge(std::string_view tab) {
        const Handle<Node> badge = ServiceController::Get<NavBarController>()->Owner().Find(
            fmt::format("Mover/Bar/{}/Origin/Picture/Icon/Notification", tab));
        return badge && badge->ActiveInHierarchy();
    }
};

TEST_F(FirstWeekJourney, ANewPlayerIsLedFromTheFirstMatchToTheFirstChest) {
    Boot(1);
    // The first launch skips the home screen.
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 20.f));
    EXPECT_TRUE(FirstWeekController::IsEnabled());
    EXPECT_EQ(Week().CurrentStep(), FtueStep::FirstGame);
    EXPECT_EQ(Week().PlayedGames(), 1);
    EXPECT_TRUE(FirstWeekController::IsChangeActive(FtueChange::HideCurrencies));
    EXPECT_FALSE(FirstWeekController::IsChangeActive(FtueChange::AutoPlayFromHome));

    LoseAndGoHome();
    EXPECT_EQ(Week().CurrentStep(), FtueStep::SecondMenu);
    EXPECT_TRUE(Reaches("Play 2 games"));
    EXPECT_TRUE(Shows("1 <size=80%>/</size> 2") || Shows("1 / 2"));
    // The bar's tabs are hidden until the first chest: its ground used to stand there alone, an empty dark strip.
    EXPECT_EQ(BarGroundAlpha(), 0.f);
    Look("panel");

    PlayFromHome();
    EXPECT_EQ(Week().CurrentStep(), FtueStep::SecondGame);
    EXPECT_FALSE(FirstWeekController::IsChangeActive(FtueChange::MovementWaitsInput));
    // XP, as a match that paints brings it.
    CurrenciesController::AddCurrency(Currency::XP, 40, Placement::debug);
    LoseAndGoHome();
    // The chest of the first mission, whose skin tells the mission that paid it.
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Tap to open"); }, 10.f));
    _game->Wait(1.f);
    _game->Tap(Vector2{270.f, 480.f});
    _game->Wait(2.f);
    ASSERT_TRUE(Shows("Continue"));
    EXPECT_TRUE(Shows("Play 2 games"));
    Look("chest");
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::FirstReward; }, 10.f));
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked("DONUT")) << "the first chest holds its skin";
    EXPECT_FALSE(FirstWeekController::IsChangeActive(FtueChange::HideNavBarButtons));
    EXPECT_TRUE(Reaches("Play 4 games"));
    EXPECT_TRUE(_game->WaitUntil([] { return BarGroundAlpha() == 1.f; }, 3.f))
        << "the bar came back without its ground";
    Look("second-mission");
    // The home's pass goes on once the reward is done, though the chest closed before it: the XP button counts the
    // two matches' XP.
    EXPECT_TRUE(_game->WaitUntil(
        [this] {
            return Shows(fmt::format("XpRoad/Face/Bar/Label\",\"text\":\"{}\"", XPRoadController::CurrentXpBalance()));
        },
        5.f))
        << "the XP button shows " << XPRoadController::CurrentXpBalance();
    Look("xp-counted");

    // The shop stays locked until the next reward, though its own first appearance has passed; its lock hides its
    // badge, where the heroes, opened by the chest, wear theirs.
    EXPECT_FALSE(ShowsBadge("Shop"));
    EXPECT_TRUE(ShowsBadge("Characters"));
    Tap("NavBar/Mover/Bar/Shop");
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Games to play until it unlocks: 2"));
    EXPECT_FALSE(Shows("Play more games to unlock"));
    EXPECT_TRUE(IsHome());
    _game->Wait(3.f);
    Tap("NavBar/Mover/Bar/Missions");
    EXPECT_TRUE(Reaches("Games to play until it unlocks: 3", 2.f));
    // The first chest's skin opened the heroes.
    Tap("NavBar/Mover/Bar/Characters");
    EXPECT_TRUE(_game->WaitUntil(
        [] {
            return static_cast<bool>(
                ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterSelectionScreenView>());
        },
        5.f));
}

TEST_F(FirstWeekJourney, AChestLeftUnopenedByTheLastRunIsPaidOnce) {
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 20.f));
    LoseAndGoHome();
    PlayFromHome();
    LoseAndGoHome();
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Tap to open"); }, 10.f));
    const auto& skins = *ServiceController::Get<SkinController>();
    ASSERT_TRUE(skins.IsSkinUnlocked("DONUT")) << "the chest's skin is the player's as it opens";
    const int owned = skins.GetUnlockedSkinsCount();

    // The game ends with the chest still closed; the next run does not pay the mission again.
    Relaunch();
    _game->Wait(2.f);
    EXPECT_FALSE(Shows("Tap to open"));
    EXPECT_EQ(Week().CurrentStep(), FtueStep::FirstReward);
    EXPECT_EQ(ServiceController::Get<SkinController>()->GetUnlockedSkinsCount(), owned);
    EXPECT_TRUE(Reaches("Play 4 games"));
}

// A game killed leaves its save as it stood on the disk at that moment. Whenever the kill comes, from the return home
// that earns the first reward to the chest's close, the reward is the player's once.
TEST_F(FirstWeekJourney, AGameKilledAtAnyMomentOfTheFirstRewardPaysItOnce) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / fmt::format("corvel-first-week-kills-{}", getpid());
    fs::remove_all(root);
    SetSaveFolder(root / "live");
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 20.f));
    LoseAndGoHome();
    PlayFromHome();
    const int owned = ServiceController::Get<SkinController>()->GetUnlockedSkinsCount();
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");

    std::vector<fs::path> kills;
    const auto killHere = [&] {
        CopyAsAKillWouldLeave(root / "live", kills.emplace_back(root / fmt::format("kill-{}", kills.size())));
    };
    // Home, the lead-in of the reward, the chest handed over and waiting, then opened and closed.
    for (int moment = 0; moment < 5; ++moment) {
        killHere();
        _game->Wait(0.3f);
    }
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Tap to open"); }, 10.f));
    killHere();
    _game->Wait(1.f);
    _game->Tap(Vector2{270.f, 480.f});
    _game->Wait(2.f);
    killHere();
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::FirstReward; }, 10.f));
    _game->Wait(0.5f);
    killHere();

    for (const fs::path& kill : kills) {
        SCOPED_TRACE(kill.filename().string());
        SetSaveFolder(kill);
        OpenHome();
        // A reward that the killed game had not yet handed over is handed over now, once.
        if (_game->WaitUntil([this] { return Shows("Tap to open"); }, 3.f)) {
            _game->Wait(1.f);
            _game->Tap(Vector2{270.f, 480.f});
            _game->Wait(2.f);
            Tap("Buttons/Continue");
        }
        EXPECT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::FirstReward; }, 10.f));
        const auto& skins = *ServiceController::Get<SkinController>();
        EXPECT_TRUE(skins.IsSkinUnlocked("DONUT"));
        EXPECT_EQ(skins.GetUnlockedSkinsCount(), owned + 1);
        _game->Wait(2.f);
        EXPECT_FALSE(Shows("Tap to open")) << "the chest came back a second time";
        Stop();
    }
    fs::remove_all(root);
}

// The rest of the week, a day at a time on one save: the coins of the fourth game, paid once whenever the game is
// killed around them, the last chest, and the days after it, on which the rare skins of days played in a row come.
TEST_F(FirstWeekJourney, TheWeeksLaterRewardsArePaidOnceAndItsDaysInARowCount) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / fmt::format("corvel-first-week-days-{}", getpid());
    fs::remove_all(root);
    SetSaveFolder(root / "live");
    const DateTime monday = DriveOptions().date;
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 20.f));
    LoseAndGoHome();
    PlayFromHome();
    LoseAndGoHome();
    OpenTheChest("day-1-donut");
    ASSERT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::FirstReward; }, 10.f));

    // Day 2: the car of the rare skins, for coming back the next day, then the third and fourth games. The fourth
    // earns the mission's coins as the player comes home.
    SetDate(monday.AddDays(1));
    OpenHome();
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked("VOITURE"));
    OpenTheChest("day-2-car");
    EXPECT_TRUE(Reaches("Play 4 games"));
    const CurrencyAmount coinsOfTheMission = Week().NextReward();
    ASSERT_EQ(coinsOfTheMission.Currency, Currency::CO);
    PlayFromHome();
    LoseAndGoHome();
    PlayFromHome();
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins)
        << "no coins are collected while the currencies are hidden";
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    std::vector<fs::path> kills;
    for (int moment = 0; moment < 8; ++moment) {
        CopyAsAKillWouldLeave(root / "live", kills.emplace_back(root / fmt::format("kill-{}", kills.size())));
        _game->Wait(0.3f);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::SecondReward; }, 10.f));
    const std::int64_t paid = coins + coinsOfTheMission.Quantity;
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), paid);
    EXPECT_TRUE(Reaches("Play 5 games"));
    Look("day-2-coins");
    _game->Wait(1.f);
    CopyAsAKillWouldLeave(root / "live", kills.emplace_back(root / "kill-after"));
    for (const fs::path& kill : kills) {
        SCOPED_TRACE(kill.filename().string());
        SetSaveFolder(kill);
        OpenHome();
        EXPECT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::SecondReward; }, 10.f));
        _game->Wait(1.f);
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), paid) << "the mission's coins, once";
        EXPECT_TRUE(Shows("Play 5 games"));
        Stop();
    }
    SetSaveFolder(root / "live");

    // Day 3: the fifth game, and its chest with the week's second skin; the week is then over.
    SetDate(monday.AddDays(2));
    OpenHome();
    PlayFromHome();
    LoseAndGoHome();
    OpenTheChest("day-3-burger");
    ASSERT_TRUE(_game->WaitUntil([] { return Week().CurrentStep() == FtueStep::Finished; }, 10.f));
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked("BURGER"));
    _game->Wait(1.f);
    EXPECT_FALSE(Shows("Play 5 games")) << "the week's panel leaves with its last reward";
    EXPECT_FALSE(FirstWeekController::IsChangeActive(FtueChange::LockedMissions));
    Look("day-3-done");

    // Days 4 to 7: nothing of the week is paid again, and the days played in a row go on counting: the teddy bear
    // comes on the fourth day, and its reveal once.
    for (int day = 3; day < 7; ++day) {
        SCOPED_TRACE(fmt::format("day {}", day + 1));
        SetDate(monday.AddDays(day));
        OpenHome();
        _game->Wait(2.f);
        EXPECT_EQ(Shows("Tap to open"), day == 3);
        if (day == 3) {
            OpenTheChest("day-4-teddy-bear");
        }
        EXPECT_EQ(Week().CurrentStep(), FtueStep::Finished);
        EXPECT_EQ(Week().PlayedGames(), 5);
        EXPECT_EQ(ServiceController::Get<SkinController>()->IsSkinUnlocked("TeddyBear"), day >= 3);
        EXPECT_FALSE(ServiceController::Get<SkinController>()->IsSkinUnlocked("SKULL"));
    }
    Look("day-7");
    Stop();
    fs::remove_all(root);
}

TEST_F(FirstWeekJourney, StepsOnlyMoveOnAndClearEachChangeOnceInTheirListsOrder) {
    OpenHome();
    std::vector<FtueChange> cleared;
    Week().ChangeCleared.Subscribe(&Week(), [&cleared](FtueChange change) { cleared.push_back(change); });
    const FtueStep before = Week().CurrentStep();
    Week().AdvanceTo(FtueStep::FirstLaunch);
    EXPECT_EQ(Week().CurrentStep(), before) << "no step back";

    // Jumping from before the rewards to the end clears every change in between, each once, in the list's order.
    Week().AdvanceTo(FtueStep::AllSkinMissions);
    EXPECT_EQ(Week().CurrentStep(), FtueStep::Finished);
    // The boot's match has taken the week to its first game; what ends at the finish comes last.
    const std::vector<FtueChange> expected{FtueChange::HideNavBarButtons,  FtueChange::LockedShop,
                                           FtueChange::LockedSkinList,     FtueChange::LockedMissions,
                                           FtueChange::HideHomeEvents,     FtueChange::HideCurrencies,
                                           FtueChange::ForceNoBanner,      FtueChange::OverrideBreaktime,
                                           FtueChange::MovementWaitsInput, FtueChange::HideHomeRvOffer};
    EXPECT_EQ(cleared, expected);
    for (int change = 1; change <= static_cast<int>(FtueChange::HideMultiplayer); ++change) {
        EXPECT_FALSE(FirstWeekController::IsChangeActive(static_cast<FtueChange>(change))) << change;
    }
    EXPECT_FALSE(FirstWeekController::Ongoing());
}

TEST_F(FirstWeekJourney, ThePanelsMissionsAnswerForTheirSkinsAndTheDailyMissionsWait) {
    OpenHome();
    EXPECT_EQ(Week().MissionsFtue(), 5) << "the missions stay locked until the third reward, after five games";
    EXPECT_EQ(Week().MissionDescriptionForSkin("BURGER", /*checkObtained=*/false), "Play 5 games");
    EXPECT_EQ(Week().MissionDescriptionForSkin("BURGER", /*checkObtained=*/true), "");
    EXPECT_EQ(Week().MissionDescriptionForSkin("DONUT", /*checkObtained=*/false), "Play 2 games");
    EXPECT_EQ(Week().MissionDescriptionForSkin("PIZZA", /*checkObtained=*/false), "");
    EXPECT_EQ(Week().NextRewardGoal(), 2);
}

class NewerFirstWeekJourney : public HomeJourney {
protected:
    NewerFirstWeekJourney() {
        ConfigureVariant("first-week");
        Configure(R"({"Corvel.FTUE.FirstWeekConfig": {"Version": 3}})");
    }
};

TEST_F(NewerFirstWeekJourney, AConfigurationOfALaterVersionIsNotRunAndDecidesNothing) {
    OpenHome();
    ASSERT_TRUE(ServiceController::IsRegistered<FirstWeekController>());
    EXPECT_FALSE(FirstWeekController::IsEnabled());
    EXPECT_FALSE(VandorStorage::HasKey(FirstWeekController::EligibilityCheckedKey));
}

class BadFirstWeekJourney : public HomeJourney {
protected:
    BadFirstWeekJourney() {
        ConfigureVariant("first-week");
        Configure(R"({"Corvel.FTUE.FirstWeekConfig": {"Changes": "[{\"ch\": 2"}})");
    }
};

TEST_F(BadFirstWeekJourney, ChangesThatDoNotParseSwitchTheFirstWeekOff) {
    OpenHome();
    ExpectErrors(2);
    ASSERT_TRUE(ServiceController::IsRegistered<FirstWeekController>());
    EXPECT_FALSE(FirstWeekController::IsEnabled());
    EXPECT_FALSE(FirstWeekController::IsChangeActive(FtueChange::HideNavBarButtons));
}

} // namespace
} // namespace Corvel
