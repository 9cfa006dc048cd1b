/*
 * Follows cloud save records between the game's key store, their JSON text and the backend's copy.
 * A record takes its values from VandorStorage, merges with another copy by a rule of its own and
 * can write the outcome back to the store. DataManager keeps the lists of records to load and to
 * save, and a counting handler stands in for the storage behind it. Tests of the manager register
 * records with Init, then call LoadAll, and from then on writes to the store mark records as
 * pending. The reader that compares a record with the backend's copy and the local file storage
 * are called directly.
 */
#include "cloudsave/DataManager.h"
#include "cloudsave/data/ServerDatas.h"
#include "cloudsave/storage/StorageWriterReader.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "gameplay/match/PlayerDataModel.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

class CloudSaveRecords : public EngineTest {
protected:
    // The trusted clock is static, so it is reset for each test; some tests build their stamps
    // from it.
    CloudSaveRecords() { TrustedTime::ResetTime(); }

    // T::Type() picks the class that FromJsonText creates, and the static_cast relies on the two
    // agreeing. The returned Ref is taken while record still holds the object, so the object
    // outlives this function. Text that cannot be read throws JsonError out of here.
    template <class T>
    static Ref<T> Read(const std::string& text) {
        const Ref<BaseServerData> record = BaseServerData::FromJsonText(T::Type(), text);
        return Ref<T>(*static_cast<T*>(record.Get()));
    }
};

/// Hands records to no storage, and counts what it is given.
struct CountingHandler final : IDataHandler {
    bool HasCloudPendingSaveDatas() const override { return HasPending; }
    bool IsSendingToCloud() const override { return false; }
    // Completes inside the call, so a test can go on right after LoadAll without running frames.
    void Load(ServerDataList&, LoadCallback onComplete) override { onComplete(LoadSucceeds); }
    // With HoldsHardLoad set the callback is parked in Held, which leaves the load running until
    // the test calls it.
    void HardLoad(ServerDataList&, LoadCallback onComplete) override {
        if (HoldsHardLoad) {
            Held = std::move(onComplete);
            return;
        }
        onComplete(LoadSucceeds);
    }
    // Keeps the size of the list and not just a count of calls, so handing over an empty list
    // shows as 0 and differs from not being called.
    void Save(const ServerDataList& records) override { Saves.push_back(records.size()); }
    void HardSave(const ServerDataList& records, bool) override { Saves.push_back(records.size()); }
    // Goes through the real reader, so that an override in these tests builds real records from
    // the given text.
    Ref<BaseServerData> CreateFromRawData(const ServerDataType& type, const std::string& rawData) override {
        return NakamaStorageReader::CreateFromRawData(type, rawData);
    }
    void OverrideLocalData(const std::vector<Backend::CorvelStorageObject>&) override {}
    void CleanLocalData() override {}

    bool HasPending = false;
    bool LoadSucceeds = true;
    bool HoldsHardLoad = false;
    LoadCallback Held;
    std::vector<std::size_t> Saves;
};

TEST_F(CloudSaveRecords, AStoreValueIsWhatTheTextCarriesAndTheTextReadsBack) {
    VandorStorage::SetString("Currency.CO", "150");
    VandorStorage::SetInt("UNLOCKED_SKIN_FROG", 1);
    const auto skins = MakeRef<SkinsServerData>();
    const auto currency = MakeRef<CurrencyServerData>();
    // Both records already exist when the balance moves from 150 to 175, so a value copied at
    // construction would give 150 in the text.
    VandorStorage::SetString("Currency.CO", "175");
    const Json text = Json::Parse(currency->ToJsonText());
    EXPECT_EQ(text["CoinsAmount"].AsString(), "175") << "read from the store when written";
    EXPECT_TRUE(text.Contains("Version") && text.Contains("LastUpdateTime"));
    EXPECT_TRUE(text.Contains("Sync")) << "this device's file says how it stands to the backend's copy";
    EXPECT_FALSE(Json::Parse(currency->ToJsonText(/*isForBackend=*/true)).Contains("Sync")) << "which does not";
    // The store holds the integer 1 for this skin, while the text carries a boolean.
    EXPECT_TRUE(Json::Parse(skins->ToJsonText())["UnlockedSkins"]["UNLOCKED_SKIN_FROG"].AsBool());

    // Quoted digits are accepted for a number and a member with an unknown name does not stop the
    // reading. The version is found in Preferences under the record's own key, apart from the
    // values.
    const auto read = Read<CharactersServerData>(
        R"({"Levels": {"CharactersDataModel.CharacterLevel_bee": 4}, "DiscoveredPowers": "3", "Unknown": 1,
            "Version": "v7", "LastUpdateTime": 50})");
    EXPECT_EQ(read->Levels.Find("CharactersDataModel.CharacterLevel_bee")->Value, 4);
    EXPECT_TRUE(read->HasSyncedValue("CharactersDataModel.CharacterLevel_bee"));
    EXPECT_EQ(read->DiscoveredPowers.Value, 3);
    EXPECT_EQ(read->LastUpdateTime, 50);
    EXPECT_EQ(Preferences::GetString(read->VersionKey()), "v7");
    // The expected key is spelled out because versions are kept under it: with another spelling, a
    // version stored earlier would no longer be found.
    EXPECT_EQ(read->VersionKey(), "Corvel_BaseServerData_Corvel.DataSaving.Data.CharactersServerData");
}

TEST_F(CloudSaveRecords, OnlyNumbersTextsAndBooleansAreValues) {
    // The first four put a null, an object, an array and a word where a number belongs. The next
    // two are valid JSON whose root is not an object, and the last is cut off. All have to end in
    // the same exception type, so one catch covers them.
    for (const char* text : {R"({"GameCount": null})", R"({"GameCount": {}})", R"({"GameCount": []})",
                             R"({"GameCount": "many"})", "null", "[]", R"({"GameCount": 1)"}) {
        EXPECT_THROW(Read<StatisticsServerData>(text), JsonError) << text;
    }
    // Digits in quotes and a float without a fraction both convert to a whole number, unlike the
    // word in the list above.
    EXPECT_EQ(Read<StatisticsServerData>(R"({"GameCount": "12"})")->GameCount.Value, 12);
    EXPECT_EQ(Read<StatisticsServerData>(R"({"GameCount": 2.0})")->GameCount.Value, 2);
}

TEST_F(CloudSaveRecords, DefaultsAreNoProgressAndATwoIsNoTrue) {
    const auto currency = MakeRef<CurrencyServerData>();
    // A stored balance of 0 is a key that exists but holds no progress, so it alone gives no
    // reason to upload. The 3 gems below do.
    VandorStorage::SetString("Currency.CO", "0");
    currency->InitFromMissingLocalRaw();
    EXPECT_FALSE(currency->HasLocalProgressForUpload());
    VandorStorage::SetString("Currency.GE", "3");
    // The record is filled from the store again here; the gems written since the first call are
    // not in its fields before that.
    currency->InitFromMissingLocalRaw();
    EXPECT_TRUE(currency->HasLocalProgressForUpload());

    // The flag is stored as an integer, and 2 has to come out as false although it is not zero.
    VandorStorage::SetInt("wl_revealed", 2);
    const auto league = MakeRef<WorldLeagueServerData>();
    league->InitFromMissingLocalRaw();
    EXPECT_FALSE(league->IntroSeen.Value);
}

TEST_F(CloudSaveRecords, EachRecordMergesByItsOwnRule) {
    // Coins follow the newer record and XP follows the larger number. Theirs is newer, 200 against
    // 100, so the coins drop from 150 to 90, while XP stays at 500 against 300.
    const auto currency = MakeRef<CurrencyServerData>();
    const auto theirs = MakeRef<CurrencyServerData>();
    currency->CoinsAmount.Value = "150";
    currency->XpAmount.Value = "500";
    currency->LastUpdateTime = 100;
    theirs->CoinsAmount.Value = "90";
    theirs->XpAmount.Value = "300";
    theirs->LastUpdateTime = 200;
    currency->MergeWith(theirs.Get(), false);
    EXPECT_EQ(currency->CoinsAmount.Value, "90");
    EXPECT_EQ(currency->XpAmount.Value, "500");
    // Text that is no number loses to any number here, so the 10 is taken even though it is small.
    currency->XpAmount.Value = "lots";
    theirs->XpAmount.Value = "10";
    currency->MergeWith(theirs.Get(), false);
    EXPECT_EQ(currency->XpAmount.Value, "10");
    // A newer balance that is no number is not taken in place of ours; the one beside it still is.
    theirs->CoinsAmount.Value = "a lot";
    theirs->GemsAmount.Value = "12";
    // Stamped ahead of the trusted clock, so theirs counts as newer even if the merges above have
    // moved our own time up to now.
    theirs->LastUpdateTime = TrustedTime::Timestamp() + 100;
    currency->MergeWith(theirs.Get(), false);
    EXPECT_EQ(currency->CoinsAmount.Value, "90");
    EXPECT_EQ(currency->GemsAmount.Value, "12");

    const auto stats = MakeRef<StatisticsServerData>();
    const auto theirStats = MakeRef<StatisticsServerData>();
    // The game count decides which side's statistics are kept. At 5 against 5 neither side has
    // played more, so our 0 kills stay in spite of their 40.
    stats->GameCount.Value = theirStats->GameCount.Value = 5;
    theirStats->StatKills.Value = 40;
    stats->MergeWith(theirStats.Get(), false);
    EXPECT_EQ(stats->StatKills.Value, 0) << "equal game counts keep ours";

    const auto skins = MakeRef<SkinsServerData>();
    const auto theirSkins = MakeRef<SkinsServerData>();
    // The entry is false on their side and true after the merge: having the key is what counts as
    // unlocked, not the value beside it.
    theirSkins->UnlockedSkins.Add("UNLOCKED_SKIN_OWL").Value = false;
    skins->MergeWith(theirSkins.Get(), false);
    EXPECT_TRUE(skins->UnlockedSkins.Find("UNLOCKED_SKIN_OWL")->Value);

    const auto characters = MakeRef<CharactersServerData>();
    const auto theirCharacters = MakeRef<CharactersServerData>();
    // Our record is the newer one, 200 against 100, yet their level 5 replaces our 3, so levels go
    // by size and cannot fall because of a stale copy. Our card count of 7 stays against their 2.
    characters->AddLegacyLevel("CharactersDataModel.CharacterLevel_bee", 3);
    characters->AddCardCount("CharactersDataModel.CharacterCardCount_bee", 7);
    characters->LastUpdateTime = 200;
    theirCharacters->AddLegacyLevel("CharactersDataModel.CharacterLevel_bee", 5);
    theirCharacters->AddCardCount("CharactersDataModel.CharacterCardCount_bee", 2);
    theirCharacters->LastUpdateTime = 100;
    characters->MergeWith(theirCharacters.Get(), false);
    EXPECT_EQ(characters->Levels.Find("CharactersDataModel.CharacterLevel_bee")->Value, 5);
    EXPECT_EQ(characters->CardCounts.Find("CharactersDataModel.CharacterCardCount_bee")->Value, 7);

    const auto events = MakeRef<EventsServerData>();
    const auto theirEvents = MakeRef<EventsServerData>();
    // A completed step takes the higher value, 2 over 1. The current step is not chosen by size:
    // ours stays at 4 against 9.
    events->AddCompletedStep("XPRoadStepData_1", 1);
    events->XPRoadCurrentStep.Value = 4;
    events->LastUpdateTime = 300;
    theirEvents->AddCompletedStep("XPRoadStepData_1", 2);
    theirEvents->XPRoadCurrentStep.Value = 9;
    events->MergeWith(theirEvents.Get(), /*isMergeAccounts=*/true);
    EXPECT_EQ(events->XPRoadCompletedSteps.Find("XPRoadStepData_1")->Value, 2);
    EXPECT_EQ(events->XPRoadCurrentStep.Value, 4);

    const auto league = MakeRef<WorldLeagueServerData>();
    const auto theirLeague = MakeRef<WorldLeagueServerData>();
    // Each field is settled separately: the larger number of crowns stays, 40 over 25, and an
    // intro seen on either side counts as seen. The merge leaves our time at 7 and does not stamp
    // it anew.
    league->Crowns.Value = 40;
    league->LastUpdateTime = 7;
    theirLeague->Crowns.Value = 25;
    theirLeague->IntroSeen.Value = true;
    league->MergeWith(theirLeague.Get(), false);
    EXPECT_EQ(league->Crowns.Value, 40);
    EXPECT_TRUE(league->IntroSeen.Value);
    EXPECT_EQ(league->LastUpdateTime, 7);

    const auto friends = MakeRef<MultiplayerServerData>();
    const auto theirFriends = MakeRef<MultiplayerServerData>();
    // The field is a string that itself holds a JSON object, and it is merged by key: a keeps 2
    // against 1, and b is added with 4. The result is compared as parsed JSON, so spacing in the
    // text does not matter.
    friends->GamesPlayedWithFriends.Value = R"({"a": 2})";
    theirFriends->GamesPlayedWithFriends.Value = R"({"a": 1, "b": 4})";
    friends->MergeWith(theirFriends.Get(), false);
    EXPECT_EQ(Json::Parse(friends->GamesPlayedWithFriends.Value), Json::Parse(R"({"a": 2, "b": 4})"));
}

TEST_F(CloudSaveRecords, AMergedBalanceIsWhatThePlayerSeesAndSpends) {
    VandorStorage::SetString("Currency.CO", "150");
    VandorStorage::SetString("Currency.XP", "40");
    // Both balances are read before the merge, so a value that the controller went on using from
    // here would show up as wrong in the checks after it.
    ASSERT_EQ(CurrenciesController::GetCurrency(Currency::CO), 150);
    ASSERT_EQ(CurrenciesController::GetCurrency(Currency::XP), 40);
    std::vector<std::tuple<Currency, std::int64_t, std::int64_t>> changes;
    CurrenciesController::OnCurrencyChanged.Subscribe(
        [&](Currency type, std::int64_t balance, std::int64_t change, const CurrencyHudOptions&) {
            changes.emplace_back(type, balance, change);
        });
    const auto currency = MakeRef<CurrencyServerData>();
    const auto theirs = MakeRef<CurrencyServerData>();
    // Fills the record from the store with 150 coins and 40 XP; the merge then works on these.
    currency->InitFromMissingLocalRaw();
    theirs->CoinsAmount.Value = "90";
    theirs->XpAmount.Value = "70";
    // A newer stamp is needed for their 90 coins to win over our 150. XP needs none, as 70 is the
    // larger number.
    theirs->LastUpdateTime = TrustedTime::Timestamp() + 100;
    currency->MergeWith(theirs.Get(), false);
    // MergeWith settles the record's fields; the balances that the player sees are checked only
    // after this second step.
    currency->AfterMerge();

    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), 90);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::XP), 70);
    // The old 150 would have covered this spend of 100, but the merged 90 does not.
    EXPECT_FALSE(CurrenciesController::CanSpendCurrency(Currency::CO, 100)) << "no spend may take it below zero";
    using Change = std::tuple<Currency, std::int64_t, std::int64_t>;
    // The change is the merged balance less the old one, 90 - 150 = -60. XP went up from 40 to 70,
    // yet there is no entry for it.
    EXPECT_EQ(changes, (std::vector<Change>{{Currency::CO, 90, -60}}))
        << "the header is told; the XP road reads XP later";
}

TEST_F(CloudSaveRecords, ANewKeyOfARecordMarksItForSaving) {
    const auto handler = std::make_shared<CountingHandler>();
    const auto manager = MakeRef<DataManager>(handler);
    // The record manager is a temporary that is gone after this statement, so the records it
    // registered have to be kept by the manager's own list.
    MakeRef<ServerDataManager>(manager)->Init();
    ASSERT_EQ(manager->DataToLoad().size(), 14u);
    EXPECT_EQ(manager->DataToLoad().front()->ClassName(), "PlayerServerData");
    EXPECT_EQ(manager->DataToLoad().back()->ClassName(), "MissionsV2ServerData");
    // From here on the records listen to the store; the writes below would not mark them before
    // this call.
    manager->LoadAll({});

    // Four writes touch three records, skins, characters and statistics, since the owl skin is
    // written twice. A record is pending in the order of its first write, so skins comes first.
    VandorStorage::SetInt("UNLOCKED_SKIN_OWL", 1);
    VandorStorage::SetInt("CharactersDataModel.CharacterLevel_newcomer", 2);
    VandorStorage::SetInt("UNLOCKED_SKIN_OWL", 1);
    VandorStorage::SetInt("Quorvin_Statistics_TotalKills", 3);
    VandorStorage::DeleteKey("Currency.CO");
    ASSERT_EQ(manager->DataToSave().size(), 3u) << "each record once, and a deletion marks nothing";
    EXPECT_EQ(manager->DataToSave()[0]->ClassName(), "SkinsServerData");
    manager->SavePendingData();
    // The first call emptied the list, so this one must not reach the handler: Saves stays at a
    // single entry of 3.
    manager->SavePendingData();
    EXPECT_EQ(handler->Saves, std::vector<std::size_t>{3}) << "nothing pending, nothing handed over";
    // Nothing new is pending in the manager, but the handler still has records that were not sent.
    // Save is then called with an empty list, which appears here as 0.
    handler->HasPending = true;
    manager->SavePendingData();
    EXPECT_EQ(handler->Saves.back(), 0u) << "records still waiting for the backend are retried";

    // A second registration after LoadAll adds nothing; otherwise the list would hold 28 records,
    // each one twice.
    MakeRef<ServerDataManager>(manager)->Init();
    EXPECT_EQ(manager->DataToLoad().size(), 14u) << "registration closes with the first load";
}

TEST_F(CloudSaveRecords, AnotherAccountsSaveReplacesThisOnesProgressWhole) {
    // These three keys belong to three different records, and only one of those is in the save
    // that comes in below.
    VandorStorage::SetInt("UNLOCKED_SKIN_OLD", 1);
    VandorStorage::SetString("Currency.CO", "75");
    VandorStorage::SetInt("XPRoadStepData_3", 1);
    const auto handler = std::make_shared<CountingHandler>();
    const auto manager = MakeRef<DataManager>(handler);
    MakeRef<ServerDataManager>(manager)->Init();
    manager->LoadAll({});

    // Only the skins are supplied, so the keys of the other records are cleared with nothing to
    // replace them. A key that names no record is skipped and does not stop the rest.
    manager->OverrideStorageAndCleanSystem(
        {{.Key = "SkinsServerData", .Value = R"({"UnlockedSkins": {"UNLOCKED_SKIN_NEW": true}, "CurrentSkin": "NEW"})"},
         {.Key = "Nonsense", .Value = "{}"}});
    EXPECT_FALSE(VandorStorage::HasKey("UNLOCKED_SKIN_OLD"));
    EXPECT_FALSE(VandorStorage::HasKey("XPRoadStepData_3"));
    EXPECT_FALSE(VandorStorage::HasKey("Currency.CO")) << "a record the other account lacks stays empty";
    EXPECT_TRUE(VandorStorage::GetBool("UNLOCKED_SKIN_NEW"));
    EXPECT_EQ(VandorStorage::GetString("CURRENT_SKIN"), "NEW");
    // The override has just written a skin key that was not in the store, which normally marks a
    // record for saving. That must not happen here, or the save just taken over would be queued to
    // go up again.
    EXPECT_TRUE(manager->DataToSave().empty());
}

// The record carries no word of whether its name was chosen: another account's save taken whole brings its own name
// in, chosen or not, where the flag of this one's stood.
TEST_F(CloudSaveRecords, AnotherAccountsNameIsChosenOrNotByItself) {
    const auto handler = std::make_shared<CountingHandler>();
    const auto manager = MakeRef<DataManager>(handler);
    MakeRef<ServerDataManager>(manager)->Init();
    manager->LoadAll({});
    PlayerDataModel& player = PlayerDataModel::Instance();
    // Each row gives the incoming name, the flag before the override and the flag expected after
    // it. Odile turns the flag on, while Player00417 and You turn it off, so the flag follows from
    // the name and not from what stood there.
    for (const auto& [theirs, chosenHere, chosen] :
         {std::tuple{"Player00417", true, false}, std::tuple{"Odile", false, true}, std::tuple{"You", true, false}}) {
        // The player model is a single shared instance, so the name and flag are set again for
        // each row; the last row's outcome would carry over otherwise.
        player.SetLocalPlayerName("Ours");
        player.SetHasCustomName(chosenHere);
        // Doubled braces are how fmt writes a single one, so the first row's text becomes
        // {"PlayerName": "Player00417"}.
        manager->OverrideStorageAndCleanSystem(
            {{.Key = "PlayerServerData", .Value = fmt::format(R"({{"PlayerName": "{}"}})", theirs)}});
        EXPECT_EQ(player.LocalPlayerName(), theirs);
        EXPECT_EQ(player.HasCustomName(), chosen) << theirs;
    }
}

TEST_F(CloudSaveRecords, AChangeThatNeverReachedTheBackendGoesUpAtTheNextLoad) {
    // The store and the record's text start with the same 35, so that the first comparison below
    // finds no difference.
    VandorStorage::SetString("Currency.GE", "35");
    const auto record = Read<CurrencyServerData>(R"({"GemsAmount": "35", "Version": "v1", "LastUpdateTime": 10})");
    record->SetVersion("v1");
    // What the backend holds at that version, as the last write sent it.
    const std::string sent = record->ToJsonText();
    // Same version and same values on both sides: there is nothing to take and nothing to send.
    EXPECT_EQ(NakamaStorageReader::ApplyCloudObjectToLocal(*record, sent, "v1", 20, false), CloudMergeAction::NoChange);

    // Saved here as the game quit, before the write throttle let it go up.
    VandorStorage::SetString("Currency.GE", "10035");
    // The backend's text and version are the same as in the call before, and only the store has
    // moved, from 35 to 10035. Judging by the version alone would report no change and leave the
    // new gems on this device.
    EXPECT_EQ(NakamaStorageReader::ApplyCloudObjectToLocal(*record, sent, "v1", 20, false),
              CloudMergeAction::UploadUnsent);
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "10035") << "nothing is merged over it";
    EXPECT_EQ(record->Version(), "v1") << "it goes up on the version that it grew from";
}

TEST_F(CloudSaveRecords, WhatANewerGameWroteInARecordIsKeptWhereverThisOneSavesIt) {
    // This device's file, written by a newer release that keeps a member this one does not know.
    VandorStorage::SetString("Currency.CO", "150");
    const auto record = Read<CurrencyServerData>(
        R"({"CoinsAmount": "150", "Trophies": {"gold": 3}, "Version": "v2", "LastUpdateTime": 10})");
    EXPECT_EQ(Json::Parse(record->ToJsonText())["Trophies"]["gold"].AsInt(), 3) << "its own file";
    EXPECT_EQ(Json::Parse(record->ToJsonText(/*isForBackend=*/true))["Trophies"]["gold"].AsInt(), 3)
        << "and what goes up";

    // TheirTime is when the backend's copy was written, on the server's clock, and Gold is the
    // value expected to survive in the member that this game does not know.
    struct Case {
        const char* Name;
        std::int64_t TheirTime;
        int Gold;
    };
    // Our change falls at 100 + (200 - 100) = 200 on the server's clock. Their copy at 300 is
    // newer and brings its 5; at 150 it is older and our 3 stays. The LastUpdateTime members, 10
    // and 20, would make theirs newer in both rows, so they are not what decides.
    for (const Case& each : {Case{"the newer copy's value", 300, 5}, Case{"ours, where ours is newer", 150, 3}}) {
        // Changed here 100 s after the backend's copy at v2 was written, at 100 on the server's clock.
        const auto ours = Read<CurrencyServerData>(
            R"({"CoinsAmount": "150", "Trophies": {"gold": 3}, "Version": "v2", "LastUpdateTime": 10,
                "Sync": {"Changes": 1, "SentChanges": 0, "ServerTime": 100, "SyncedAt": 100, "ChangedAt": 200}})");
        // The backend's copy from the newer release on another computer, at another version.
        const std::string theirs = R"({"CoinsAmount": "90", "Trophies": {"gold": 5}, "Crowns": 7, "Version": "v3",
                                       "LastUpdateTime": 20})";
        // The versions differ, v2 against v3, and a local change has not been sent, so both copies
        // are merged and the result has to go up.
        EXPECT_EQ(NakamaStorageReader::ApplyCloudObjectToLocal(*ours, theirs, "v3", each.TheirTime, false),
                  CloudMergeAction::UploadMerged);
        const Json sent = Json::Parse(ours->ToJsonText(/*isForBackend=*/true));
        EXPECT_EQ(sent["Trophies"]["gold"].AsInt(), each.Gold) << each.Name;
        EXPECT_EQ(sent["Crowns"].AsInt(), 7) << "a member that only the backend's copy has is taken: " << each.Name;
    }
}

TEST_F(CloudSaveRecords, ARecordRebuiltFromTheStoreGoesUpOnceTheTimeIsKnown) {
    VandorStorage::SetString("Currency.CO", "20");
    const auto handler = std::make_shared<CountingHandler>();
    const auto manager = MakeRef<DataManager>(handler);
    MakeRef<ServerDataManager>(manager)->Init();
    // Puts every record in the state it has when its local file is missing: rebuilt from the
    // store. Only the currency record finds any progress there, so it alone is pending after the
    // load.
    for (const Ref<BaseServerData>& record : manager->DataToLoad()) {
        record->InitFromMissingLocalRaw();
    }
    manager->LoadAll({});
    ASSERT_EQ(manager->DataToSave().size(), 1u);
    EXPECT_EQ(manager->DataToSave()[0]->ClassName(), "CurrencyServerData");

    handler->HoldsHardLoad = true;
    int finished = 0;
    manager->HardLoadAll([&finished] { ++finished; });
    manager->HardLoadAll([&finished] { finished += 10; });
    // The exchange empties Held before the callback runs, so the same completion cannot be called
    // twice through it. Had the second request been queued or joined to the first, finished would
    // be 11.
    std::exchange(handler->Held, {})(true);
    EXPECT_EQ(finished, 1) << "a second hard load while one runs is dropped";
}

TEST_F(CloudSaveRecords, ProgressStoredBeforeTheSignInGoesUpWithItsRecords) {
    const auto manager = MakeRef<DataManager>(std::make_shared<CountingHandler>());
    MakeRef<ServerDataManager>(manager)->Init();
    // Written while nobody was signed in, so that no record listened.
    VandorStorage::SetInt("XPRoadStepData_0.IsCompleted", 1);
    VandorStorage::SetFloat("CharactersDataModel.CharacterFloatLevel_eko_char", 2.5f);
    VandorStorage::SetInt("CharactersDataModel.CharacterCardCount_eko_char", 4);
    VandorStorage::SetInt("UNLOCKED_SKIN_OWL", 1);
    manager->LoadAll({});

    // The keys belong to different records, so the texts of all of them are joined and each key
    // only has to turn up somewhere in the whole.
    std::string texts;
    for (const Ref<BaseServerData>& record : manager->DataToLoad()) {
        texts += record->ToJsonText();
    }
    for (const char* key : {"XPRoadStepData_0.IsCompleted", "CharacterFloatLevel_eko_char",
                            "CharacterCardCount_eko_char", "UNLOCKED_SKIN_OWL"}) {
        EXPECT_NE(texts.find(key), std::string::npos) << key;
    }
}

/// A device whose id names the folder of its local saves.
struct DeviceSession final : ICloudSessionInfo {
    std::string DeviceId() const override { return "device-secret-42"; }
    std::string UserId() const override { return {}; }
    bool IsUserAuthenticated() const override { return false; }
};

TEST_F(CloudSaveRecords, ALocalSaveThatCannotBeReadOrWrittenIsLoggedByItsRecordAndNotByTheDeviceId) {
    const auto storage = MakeRef<NakamaStorage>();
    // The session is handed over before the folder is asked for, because the path is formed from
    // its device id.
    storage->Init(std::make_shared<DeviceSession>(), nullptr);
    const std::filesystem::path folder = *storage->GetFolderPath();

    std::filesystem::create_directories(folder);
    // Braces are not part of the Base64 alphabet, so decoding must fail. The text is 12 characters
    // long, the size named in the log line, which gives the file name without the folder since the
    // folder would reveal the id.
    Files::Replace(folder / "SkinsServerData.data", "{not Base64}");
    EXPECT_EQ(storage->ReadFromLocal("SkinsServerData"), "");
    EXPECT_TRUE(TakeError("The local save of SkinsServerData is not valid Base64 (SkinsServerData.data, 12 bytes)"));

    // A folder in the way of the file.
    std::filesystem::create_directories(folder / "CurrencyServerData.data");
    // Neither the write nor the read throws: a failed write leaves only a log line, and a failed
    // read gives an empty text as well.
    storage->WriteToLocal("CurrencyServerData", "{}");
    EXPECT_EQ(storage->ReadFromLocal("CurrencyServerData"), "");
    EXPECT_TRUE(WasLogged("Cannot write the local save of CurrencyServerData"));
    EXPECT_TRUE(WasLogged("Cannot read the local save of CurrencyServerData"));
    EXPECT_FALSE(WasLogged("device-secret-42")) << "the id that the device signs in with stays out of the log";
    // Both messages share this fragment, so one text matches the failed write and the failed read.
    TakeError("the local save of CurrencyServerData");
}

} // namespace
} // namespace Corvel
