/*
 * Follows the rare-skin missions from a signal to an unlocked skin. The fixture prepares storage
 * and a debug clock, and Launch stands for a start of the game: it builds a new manager over the
 * same storage, so a second Launch shows what was saved. Tests fire EventBus signals or move the
 * clock between launches, then read the manager, the skins and VandorStorage. Older saves, clock
 * offsets and config changes have to be in place before Launch, because that is where the new
 * manager meets them.
 */
#include "appservices/localization/LocalizationParametersController.h"
#include "chests/ChestType.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "engine/scene/Node.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/missions/config/RareSkinsUnlockConfig.h"
#include "skins/SkinsTest.h"

namespace Corvel {

namespace {

/// The rare-skin missions over the shipped skins, with a debug clock.
class RareSkins : public SkinsTest {
protected:
    RareSkins() {
        VandorStorage::Initialize();
        TimeProvider::SetUseDebugDate(true);
        // The offset is static and outlives the fixture, so it is cleared here and again in the
        // destructor; otherwise one test's days would move the next test's clock.
        DebugTimeController::SetOffset({});
    }

    ~RareSkins() override {
        if (_manager) {
            _manager->Dispose();
        }
        DebugTimeController::SetOffset({});
    }

    void Launch() {
        if (_manager) {
            // The old manager is disposed of before its successor is made. Storage is left alone,
            // so the progress of the last launch is there for the next.
            _manager->Dispose();
        }
        Start();
        // The clock is registered ahead of the manager, so it can be found from the manager's
        // construction on.
        ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
        const auto manager = MakeRef<RareSkinsUnlockManager>();
        ServiceController::Register(manager);
        _manager = manager;
    }

    Handle<RareSkinsUnlockManager> _manager;
};

TEST_F(RareSkins, EverySkinOfTheListHasItsMissionAndASortingPlace) {
    Launch();
    EXPECT_EQ(_manager->GetSkins().size(), 24u);
    // DONUT's place comes to 20003. WATERMELON has no mission in the list and gets the marker
    // value instead of a place.
    EXPECT_EQ(_manager->MissionSorterIdxForSkin("DONUT"), 2 * 10000 + 3);
    EXPECT_EQ(_manager->MissionSorterIdxForSkin("WATERMELON"), RareSkinsUnlockManager::NoMissionSorterIdx);
    EXPECT_EQ(_manager->GetRewardForMission("kills_2"), "VACHE");
    EXPECT_FALSE(_manager->GetMissionById("nothing"));
    EXPECT_TRUE(_manager->GetRewardForMission("nothing").empty());
}

TEST_F(RareSkins, AGoalReachedUnlocksTheSkinOnceEvenWhenTheGainOvershoots) {
    Launch();
    const auto kills = _manager->GetMissionById("kills_1");
    ASSERT_TRUE(kills);
    for (int kill = 0; kill < 9; ++kill) {
        // The first argument alternates between true and false, and both kinds count. Nine kills
        // leave the goal of 10 one short, so the skin must still be locked.
        EventBus::FireOpponentKilled(kill % 2 == 0, nullptr);
    }
    EXPECT_TRUE(_skins->TryGetSkinById("LICORNE")->IsLocked());
    EXPECT_EQ(VandorStorage::GetInt("rsm_kills_1_progress"), 9);
    EventBus::FireOpponentKilled(false, nullptr);
    EXPECT_FALSE(_skins->TryGetSkinById("LICORNE")->IsLocked());
    // Neither a gain of zero nor a negative one may move the progress: it stays at 10 instead of
    // falling to 6.
    kills->GainProgress(0);
    kills->GainProgress(-4);
    EXPECT_EQ(kills->Progress(), 10);
}

TEST_F(RareSkins, APowersSignalCountsOnceAndSomeChestsNever) {
    Launch();
    const auto powers = _manager->GetMissionById("powerups_1");
    // The 3 does not count as three steps; one signal adds 1.
    EventBus::FirePowersActivated(3, nullptr);
    EXPECT_EQ(powers->Progress(), 1);
    const auto chests = _manager->GetMissionById("chests_1");
    // Of these three signals the CommonFtue chest adds nothing, so the Classic and the legacy
    // chest make 2.
    EventBus::FireCharacterChestOpened(ChestType::CommonFtue, "", false);
    EventBus::FireCharacterChestOpened(ChestType::Classic, "DONUT", false);
    EventBus::FireLegacyChestOpened();
    EXPECT_EQ(chests->Progress(), 2);
}

TEST_F(RareSkins, TheOlderWeeklySaveCarriesOverOnceAndBadOnesAreRetried) {
    // A save that cannot be read is reported but leaves no marker key, so the next launch tries
    // the carry-over again.
    VandorStorage::SetString(RareSkinsUnlockManager::LegacyWeeklyMissionsKey, "{broken");
    Launch();
    EXPECT_TRUE(TakeError(""));
    EXPECT_FALSE(VandorStorage::HasKey(RareSkinsUnlockManager::RareSkinsSaveKey));

    // PIRATE's 10 and 2 add up to 12 on chests_2, enough to unlock the skin at once. The last
    // record names no skin and must not stop the others from being carried over.
    VandorStorage::SetString(RareSkinsUnlockManager::LegacyWeeklyMissionsKey,
                             R"({"_sMV":[{"_mCM":{"RewSkinId":"PIRATE"},"_c":10,"_bP":2},
                                         {"_mCM":{"RewSkinId":"PQ"},"_c":0},
                                         {"_mCM":{}}]})");
    Launch();
    EXPECT_EQ(_manager->GetMissionById("chests_2")->Progress(), 12);
    EXPECT_FALSE(_skins->TryGetSkinById("PIRATE")->IsLocked());
    EXPECT_EQ(_manager->GetMissionById("powerups_2")->Progress(), 0);
    EXPECT_EQ(VandorStorage::GetInt(RareSkinsUnlockManager::RareSkinsSaveKey), 1);
}

TEST_F(RareSkins, AFreshInstallNeverMarksTheCarryOver) {
    Launch();
    // With no older save there is nothing to carry, and so no marker is written.
    EXPECT_FALSE(VandorStorage::HasKey(RareSkinsUnlockManager::RareSkinsSaveKey));
}

TEST_F(RareSkins, DaysInARowCountFromTheSecondAndABreakStartsAgain) {
    Launch();
    const auto week = _manager->GetMissionById("consecutive_3");
    EXPECT_EQ(week->Progress(), 0);
    // A second launch on the same day adds nothing.
    Launch();
    EXPECT_EQ(_manager->GetMissionById("consecutive_3")->Progress(), 0);

    // Offsets are set outright and not added up, so 1, 2 and 5 are all days from the first launch.
    // The missions are looked up again each time, because every Launch makes a new manager.
    DebugTimeController::SetOffset(TimeSpan::FromDays(1));
    Launch();
    EXPECT_EQ(_manager->GetMissionById("consecutive_3")->Progress(), 1);
    EXPECT_FALSE(_skins->TryGetSkinById("VOITURE")->IsLocked());
    DebugTimeController::SetOffset(TimeSpan::FromDays(2));
    Launch();
    EXPECT_EQ(_manager->GetMissionById("consecutive_3")->Progress(), 2);

    // From day 2 to day 5 the row is broken. The return counts as 1, unlike the very first launch,
    // which counts as 0.
    DebugTimeController::SetOffset(TimeSpan::FromDays(5));
    Launch();
    EXPECT_EQ(_manager->GetMissionById("consecutive_3")->Progress(), 1);
}

TEST_F(RareSkins, DaysInARowAskForTheDaysAfterTheFirst) {
    Launch();
    ServiceController::Register(Node::Create("Texts").Add<LocalizationParametersController>());
    // The first day counts none, so the texts ask the player to come back rather than count the day he is on.
    EXPECT_EQ(_manager->GetMissionById("consecutive_1")->Description(), "Come back the next day");
    EXPECT_EQ(_manager->GetMissionById("consecutive_2")->Description(), "Come back 3 days in a row");
    EXPECT_EQ(_manager->GetMissionById("consecutive_1")->Progress(), 0);
}

TEST_F(RareSkins, BadRecordsAreReportedAndSkipped) {
    // The first three records each fail for a different reason: an unknown mission type, an
    // unknown skin and the fallback skin. The fourth shows that a bad record does not end the
    // reading, and leaves one skin in the list.
    Features().RareSkinsUnlock.Config().LegacyCharactersJson = R"([
        {"Id":"a","Mission":"skins_dance","Goal":1,"SkinId":"DONUT"},
        {"Id":"b","Mission":"skins_kills","Goal":1,"SkinId":"no such skin"},
        {"Id":"c","Mission":"skins_kills","Goal":1,"SkinId":"WATERMELON"},
        {"Id":"d","Mission":"skins_towers","Goal":2,"SkinId":"GHOST"}])";
    Launch();
    EXPECT_TRUE(TakeError("Cannot generate mission. Invalid mission type: skins_dance"));
    EXPECT_TRUE(TakeError("Invalid mission skins_kills with SkinId: no such skin"));
    EXPECT_TRUE(TakeError("Invalid mission skins_kills with fallback Skin: WATERMELON"));
    EXPECT_EQ(_manager->GetSkins().size(), 1u);
}

} // namespace

} // namespace Corvel
