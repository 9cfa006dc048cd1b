/*
 * Runs the daily missions manager over real storage, economy and skins with a clock the tests can
 * move. A test first writes a save or changes the config and then calls Launch, which starts the
 * services; a second Launch plays the part of restarting the game over the same storage. From
 * there the tests claim, replace or progress missions and compare the manager with what it saved.
 * The order matters, because the manager takes up saves and config when it is launched.
 */
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/data/Json.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2Mission.h"
#include "skins/SkinsTest.h"

#include <fmt/format.h>

#include <set>

namespace Corvel {

namespace {

/// The daily missions over the shipped skins, the economy and a debug clock, open from the first game.
class DailyMissions : public SkinsTest {
protected:
    // Prepares storage and clock so that a test can write saves for a known day before launching.
    // With a first appearance of 0 the missions are open without any games played.
    DailyMissions() {
        VandorStorage::Initialize();
        TimeProvider::SetUseDebugDate(true);
        DebugTimeController::SetOffset({});
        Features().MissionsV2.Config().FirstTimeAppearance = 0;
    }

    // The offset is static and would otherwise shift the day for tests that follow.
    ~DailyMissions() override { DebugTimeController::SetOffset({}); }

    // Registers the economy and the clock before the manager, then runs a frame before the tests
    // look at it. Each call makes a new manager and moves the handle to it.
    void Launch() {
        Start();
        ServiceController::Register(MakeRef<EconomyController>());
        ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
        const auto manager = MakeRef<MissionsV2Manager>();
        ServiceController::Register(manager);
        _manager = manager;
        RunFrames(1);
    }

    // A set drops duplicates, so a size of 3 also proves that the three missions differ.
    std::set<std::string> Ids() const {
        std::set<std::string> ids;
        for (const auto& mission : _manager->Missions()) {
            ids.insert(mission->Id());
        }
        return ids;
    }

    // Builds a save of three equal missions with progress 1, which lets a test tell a restored
    // mission from a fresh one at 0. The doubled braces are how fmt writes a single brace.
    static std::string Saved(std::int64_t day, std::string_view id, int reward) {
        const std::string entry = fmt::format(
            R"({{"id":"{}","reward_currency":1,"reward":{},"goal":3,"progress":1,"claimed":false}})", id, reward);
        return fmt::format(R"({{"last_update":{},"missions":[{},{},{}]}})", day, entry, entry, entry);
    }

    Handle<MissionsV2Manager> _manager;
};

TEST_F(DailyMissions, ADayOfMissionsIsPickedSavedAndRestored) {
    Launch();
    ASSERT_TRUE(_manager->Initialized());
    EXPECT_EQ(Ids().size(), 3u);
    const auto saved = Json::Parse(VandorStorage::GetString(MissionsV2Manager::DailyProgressKey));
    EXPECT_EQ(saved["last_update"].AsInt64(), MissionsV2Manager::TodayIndex());
    EXPECT_EQ(saved["missions"].Items().size(), 3u);
    for (const auto& mission : _manager->Missions()) {
        EXPECT_EQ(mission->Reward().Currency, Currency::CO);
        EXPECT_EQ(mission->Reward().Quantity % 50, 0);
    }

    const auto before = Ids();
    _manager->Missions()[0]->GainProgress(1);
    // Writes the gain to storage; the relaunched manager has only that to restore it from.
    _manager->SavePending();
    Launch();
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(_manager->Missions()[0]->Progress(), 1);
}

TEST_F(DailyMissions, YesterdaysMissionsAreDroppedAndAZeroRewardIsRolledAgain) {
    VandorStorage::SetString(MissionsV2Manager::DailyProgressKey,
                             Saved(MissionsV2Manager::TodayIndex() - 1, "kills", 300));
    Launch();
    EXPECT_EQ(_manager->CurrentDayIndex(), MissionsV2Manager::TodayIndex());
    for (const auto& mission : _manager->Missions()) {
        // The save held progress 1, so 0 shows that these are new missions and not yesterday's.
        EXPECT_EQ(mission->Progress(), 0);
    }

    // For today's save the missions stay, and only the reward of 0 is replaced. The new amount is
    // also written back, so the next launch finds the same one.
    VandorStorage::SetString(MissionsV2Manager::DailyProgressKey, Saved(MissionsV2Manager::TodayIndex(), "kills", 0));
    Launch();
    for (const auto& mission : _manager->Missions()) {
        EXPECT_EQ(mission->Id(), "kills");
        EXPECT_GE(mission->Reward().Quantity, 150);
    }
    EXPECT_EQ(Json::Parse(VandorStorage::GetString(MissionsV2Manager::DailyProgressKey))["missions"]
                  .Items()[0]["reward"]
                  .AsInt(),
              _manager->Missions()[0]->Reward().Quantity);
}

TEST_F(DailyMissions, ANewDayBringsThreeOtherMissionsAndAReplacementNeverRepeatsOne) {
    Launch();
    const auto yesterday = Ids();
    std::vector<bool> replaced;
    _manager->MissionReplaced.Subscribe(
        [&replaced](int, const Handle<V2Mission>&, bool animated) { replaced.push_back(animated); });
    DebugTimeController::SetOffset(TimeSpan::FromDays(1));
    // The first call takes over the new day, so the second finds nothing to do. The three
    // replacements are announced without animation.
    EXPECT_TRUE(_manager->RerollIfDayChanged());
    EXPECT_FALSE(_manager->RerollIfDayChanged());
    EXPECT_EQ(replaced, std::vector<bool>(3, false));
    const auto today = Ids();
    EXPECT_EQ(today.size(), 3u);
    for (const auto& id : today) {
        EXPECT_FALSE(yesterday.contains(id)) << id;
    }

    for (int round = 0; round < 20; ++round) {
        const auto shown = Ids();
        // The ids are taken just before the replacement, so the new mission must differ from the
        // one it replaces as well as from the two beside it. The slots take turns as 0, 1, 2.
        const auto mission = _manager->ReplaceMission(round % 3);
        ASSERT_TRUE(mission);
        EXPECT_FALSE(shown.contains(mission->Id())) << mission->Id();
    }
    // Slots run from 0 to 2, and an index beyond them gives an empty result.
    EXPECT_FALSE(_manager->ReplaceMission(3));
}

TEST_F(DailyMissions, AOneModelPoolFillsEverySlotWithIt) {
    // With a single model there is nothing else to pick, so the rule against repeats gives way
    // instead of leaving slots empty.
    Features().MissionsV2.Config().Missions = R"([{"id":"revive","min":1,"max":2,"round":1}])";
    Launch();
    EXPECT_EQ(Ids(), std::set<std::string>{"revive"});
}

TEST_F(DailyMissions, AClaimPaysTheSlotAndTheThirdOneEarnsTheMainReward) {
    // The first entry needs three claims, as many as there are missions in a day, so the third
    // claim earns it and moves the track to index 1.
    Features().MissionsV2.Config().MainRewards = R"([{"req":3,"tap":"ge_05"},{"req":2,"tap":"co_20"}])";
    Launch();
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    const auto gems = CurrenciesController::GetCurrency(Currency::GE);
    std::int64_t paid = 0;
    for (const auto& mission : _manager->Missions()) {
        mission->DebugForceComplete();
        // Summed before claiming, to compare with the balance afterwards. The coins must rise by
        // exactly this amount, so the main reward may raise only the gems here.
        paid += mission->Reward().Quantity;
    }
    EXPECT_EQ(_manager->ClaimableMissionCount(), 3);
    EXPECT_TRUE(_manager->HasClaimableReward());
    for (const auto& mission : _manager->Missions()) {
        EXPECT_TRUE(mission->Claim({}));
    }
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + paid);
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::GE), gems);
    EXPECT_EQ(_manager->MainReward()->Index(), 1);
    EXPECT_TRUE(_manager->CompletedDay());
    EXPECT_EQ(_manager->ClaimableMissionCount(), 0);
    EXPECT_EQ(Json::Parse(VandorStorage::GetString(MissionsV2Manager::MainRewardProgressKey))["index"].AsInt(), 1);
}

TEST_F(DailyMissions, AchievementsStartFromTheLifetimeCountsAndKeepAHigherSave) {
    // The save claims three tiers, but 400 kills reach only the first, so the count is cut to 1.
    // The progress itself is kept, being higher than the lifetime count.
    VandorStorage::SetString(MissionsV2Manager::AchievementsProgressKey,
                             R"({"achievements":[{"id":"kills","progress":400,"claimed_tiers":3}]})");
    Launch();
    const auto kills = _manager->GetAchievement("kills");
    ASSERT_TRUE(kills);
    EXPECT_EQ(kills->Progress(), 400);
    EXPECT_EQ(kills->ClaimedTierCount(), 1);
    EXPECT_EQ(_manager->Achievements().size(), 5u);

    EventBus::FireOpponentKilled(false, nullptr);
    EXPECT_EQ(kills->Progress(), 401);
}

// The two saves are read separately: each failure gets its own message, and one broken save does
// not stop the other part from starting afresh.
TEST_F(DailyMissions, UnreadableSavesAreReportedAndStartAfresh) {
    VandorStorage::SetString(MissionsV2Manager::DailyProgressKey, "{not json");
    VandorStorage::SetString(MissionsV2Manager::MainRewardProgressKey, "[");
    Launch();
    EXPECT_TRUE(TakeError("Could not read the daily missions progress : "));
    EXPECT_TRUE(TakeError("Could not read the main reward progress : "));
    EXPECT_EQ(Ids().size(), 3u);
    EXPECT_EQ(_manager->MainReward()->Index(), 0);
}

TEST_F(DailyMissions, LockedUntilEnoughGamesAndThenOpenedByAMatch) {
    Features().MissionsV2.Config().FirstTimeAppearance = 2;
    Launch();
    EXPECT_FALSE(_manager->Initialized());
    // While locked there are no missions to replace, so the call is refused.
    EXPECT_FALSE(_manager->ReplaceAllMissions(true, true));
    _gamesPlayed = 2;
    // Enough games are played by now, yet a team battle does not open the missions; the next match
    // in the default mode does.
    EventBus::FireGameStartedAllModes(GameMode::TeamBattle);
    EXPECT_FALSE(_manager->Initialized());
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EXPECT_TRUE(_manager->Initialized());
}

// Tiers 0 and 1 are both bronze, 2 is silver, and 7 still gets gold. The flag chooses the inline
// colour over the background.
TEST_F(DailyMissions, TierColoursRunFromBronzeToGold) {
    EXPECT_EQ(MissionsV2Manager::TierColor(0, false), MissionsV2Manager::BronzeTierBackground);
    EXPECT_EQ(MissionsV2Manager::TierColor(1, true), MissionsV2Manager::BronzeTierInline);
    EXPECT_EQ(MissionsV2Manager::TierColor(2, false), MissionsV2Manager::SilverTierBackground);
    EXPECT_EQ(MissionsV2Manager::TierColor(7, true), MissionsV2Manager::GoldTierInline);
}

} // namespace

} // namespace Corvel
