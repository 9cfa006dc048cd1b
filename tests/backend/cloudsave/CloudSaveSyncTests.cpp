/*
 * Plays one or more devices of a single signed-in account against a test server and checks which
 * currency amounts survive in the store, in a device's local file and in the backend's
 * CurrencyServerData object. A test puts amounts into VandorStorage, builds a Device, loads it,
 * saves it, and reads the backend back. VandorStorage is reached through static calls and so is
 * shared by the devices of a test, which is why tests that switch devices empty or refill it by
 * hand. Scripted answers and gates on _tap hold requests back, and PassTime steps over the write
 * throttle. The last test turns to account linking and its guard against two runs at once.
 */
#include "backend/client/ClientTest.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelStorageService.h"
#include "cloudsave/DataManager.h"
#include "cloudsave/account/AccountOperations.h"
#include "cloudsave/data/ServerDatas.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "engine/data/Json.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Paths.h"
#include "social/session/CorvelAccountConflictResolver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {
namespace {

// These are the names in the local store; the same amounts appear in the saved JSON as the strings
// CoinsAmount and XpAmount, so a test that compares both sides uses both names.
constexpr const char* Coins = "Currency.CO";
constexpr const char* Xp = "Currency.XP";

// Feeds the data handler its ids. With IsReady false the user id is still answered, so a test
// without a session differs from one with a session in that flag alone.
struct TestSession final : ICloudSessionInfo {
    std::string Device;
    std::string User;
    bool IsReady = true;

    std::string DeviceId() const override { return Device; }
    std::string UserId() const override { return User; }
    bool IsUserAuthenticated() const override { return IsReady; }
};

/// One device's cloud save, as the controller builds it, against the real server.
struct Device {
    std::shared_ptr<TestSession> Session;
    Ref<DataManager> Manager;
};

// TrustedTime is reset by a static call, so that a test does not start from time state left by an
// earlier one. The user signed in here is the account that MakeDevice gives to each device and
// that Backend reads from.
class CloudSaveSync : public ClientTest {
protected:
    CloudSaveSync() {
        TrustedTime::ResetTime();
        _user = SignIn();
    }

    static CorvelStorageService& Storage() { return Service<CorvelStorageService>(); }

    // The device id names the folder of the local file, as in NakamaLocal_first-device. Making a
    // device twice with one id therefore plays a restart on the same computer, while a new id
    // plays another computer with no file yet.
    Device MakeDevice(std::string deviceId, bool isReady = true) {
        auto session = std::make_shared<TestSession>();
        session->Device = std::move(deviceId);
        session->User = _user;
        session->IsReady = isReady;
        const auto handler =
            std::make_shared<NakamaDataHandler>(session, CorvelNakamaPackage::TryGet<CorvelStorageService>());
        Device device{session, MakeRef<DataManager>(handler)};
        // Init has to run before the device is handed out and loaded. The Ref to the
        // ServerDataManager ends with this statement; Device itself holds just the session and the
        // DataManager.
        MakeRef<ServerDataManager>(device.Manager)->Init();
        return device;
    }

    // A fatal assertion needs a function that returns void, and it leaves this helper only: the
    // calling test carries on with its next line.
    static void Load(const Device& device) {
        bool isLoaded = false;
        device.Manager->LoadAll([&isLoaded] { isLoaded = true; });
        ASSERT_TRUE(RunUntil([&] { return isLoaded; }));
    }

    /// Saves, and lets the backend answer.
    static void Save(const Device& device) {
        device.Manager->SavePendingData();
        RunSeconds(1.f);
    }

    // Asks the server itself, past the DataManager, so a check does not depend on what a device
    // believes it saved. An object that does not exist comes back as an empty optional, which
    // callers test before they read it.
    std::optional<CorvelStorageObject> Backend(const std::string& key) {
        const auto objects = Await(Storage().ReadObjectsAsync("PlayerData", {key}, _user, {}));
        return objects.empty() ? std::nullopt : std::optional(objects.front());
    }

    // The version makes the write conditional: a known version replaces just that copy, "*" writes
    // only if there is no object yet, and the empty default writes whatever is there. The version
    // that the write produced is returned.
    std::string WriteBackend(const std::string& key, const std::string& value, const std::string& version = "") {
        return Await(Storage().WriteObjectsAsync({{"PlayerData", key, value, version}})).at(0).Version;
    }

    /// Loads and saves the device, then another device of the account writes first, with more XP and fewer coins, and
    /// the write throttle passes: the device's next write loses the race.
    void AnotherDeviceWritesFirst(const Device& device) {
        // The save has to come first: it creates the backend object, and the device then knows a
        // version that can go stale.
        Load(device);
        Save(device);
        const auto mine = Backend("CurrencyServerData");
        ASSERT_TRUE(mine);
        Json theirs = Json::Parse(mine->Value);
        // The copy starts from the device's own JSON, so its other fields stay as the device wrote
        // them and just the two amounts differ.
        theirs.Set("XpAmount", "900");
        theirs.Set("CoinsAmount", "40");
        // Passing the current version lets this write through and gives the object a new one. The
        // device still holds the old version, so its next conditional write is refused.
        WriteBackend("CurrencyServerData", theirs.Dump(), mine->Version);
        PassTime(TimeSpan::FromSeconds(16));
    }

    std::string _user;
};

TEST_F(CloudSaveSync, ABalanceGoesUpFromOneDeviceAndComesDownOnAnother) {
    VandorStorage::SetString(Coins, "150");
    const Device first = MakeDevice("first-device");
    Load(first);
    Save(first);
    const auto saved = Backend("CurrencyServerData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::Parse(saved->Value)["CoinsAmount"].AsString(), "150");
    EXPECT_TRUE(
        std::filesystem::exists(Paths::DataDirectory() / "NakamaLocal_first-device" / "CurrencyServerData.data"));
    EXPECT_FALSE(first.Manager->Handler()->HasCloudPendingSaveDatas());

    // Both devices share the store, so the 150 has to be wiped before the second one loads. With a
    // folder of its own and an empty store, the second can get 150 from the backend alone.
    VandorStorage::DeleteStorage();
    const Device second = MakeDevice("second-device");
    Load(second);
    EXPECT_EQ(VandorStorage::GetString(Coins), "150");
}

TEST_F(CloudSaveSync, ABackendCopyThatCannotBeReadLosesNoBalance) {
    // The three copies fail in different ways: the first is cut off inside a key, the second is
    // valid JSON with null where an amount belongs, and the third is valid JSON but an array. Each
    // has to be reported as a parse error and leave the 500 alone.
    for (const std::string broken : {R"({"CoinsAmount": "90", "GemsAm)", R"({"CoinsAmount": null})", "[1, 2]"}) {
        VandorStorage::SetString(Coins, "500");
        const auto before = Backend("CurrencyServerData");
        // Once a round has put an object there, the broken copy must name its version to replace
        // it; "*" serves the case where no object exists.
        WriteBackend("CurrencyServerData", broken, before ? before->Version : "*");
        const Device device = MakeDevice("device");
        Load(device);
        EXPECT_TRUE(TakeError("parse error")) << broken;
        EXPECT_EQ(VandorStorage::GetString(Coins), "500") << broken;
        // No save is called here: the load has to send the good copy up by itself.
        RunSeconds(1.f);
        const auto repaired = Backend("CurrencyServerData");
        ASSERT_TRUE(repaired);
        EXPECT_EQ(Json::Parse(repaired->Value)["CoinsAmount"].AsString(), "500") << "the good copy goes back up";
        // Without this wait the next round's upload could fall within the write throttle.
        PassTime(TimeSpan::FromSeconds(16));
    }
}

// The device starts with 100 coins and 300 XP, the other writes 40 and 900, and the device then
// sets 200 coins. The merge decides field by field: coins take the newer change, 200, and XP takes
// the higher amount, 900, so the result equals neither copy.
TEST_F(CloudSaveSync, AWriteThatLostTheRaceIsMergedAndWrittenAgainOnce) {
    VandorStorage::SetString(Coins, "100");
    VandorStorage::SetString(Xp, "300");
    const Device device = MakeDevice("device");
    AnotherDeviceWritesFirst(device);
    VandorStorage::SetString(Coins, "200");
    Save(device);
    // Save has already run one second; this one leaves room for the whole chain of refused write,
    // read, merge and second write.
    RunSeconds(1.f);
    EXPECT_EQ(VandorStorage::GetString(Coins), "200") << "our change is the newer";
    EXPECT_EQ(VandorStorage::GetString(Xp), "900") << "XP only rises";
    const Json merged = Json::Parse(Backend("CurrencyServerData")->Value);
    EXPECT_EQ(merged["CoinsAmount"].AsString(), "200");
    EXPECT_EQ(merged["XpAmount"].AsString(), "900");
    EXPECT_FALSE(device.Manager->Handler()->HasCloudPendingSaveDatas());

    // The merge written back is not sent again: were it, two computers that play at once would overwrite each other at
    // every save, each making the other's next write lose in turn, and a change made just before a quit would go up
    // only after a read and a second write.
    const auto& writes = _tap->Seen[Rpc::WriteStorageObjects.Path];
    // The reference above follows the live list of requests, while this count is a snapshot, so
    // later comparisons show how many writes were added since.
    const std::size_t written = writes.size();
    const std::string version = Backend("CurrencyServerData")->Version;
    // With the throttle out of the way, a missing write can only mean that nothing was pending.
    PassTime(TimeSpan::FromSeconds(16));
    Save(device);
    EXPECT_EQ(writes.size(), written) << "nothing changed since the merge went up";
    EXPECT_EQ(Backend("CurrencyServerData")->Version, version);
    VandorStorage::SetString(Coins, "300");
    device.Manager->HardSaveAllData(false);
    RunSeconds(1.f);
    EXPECT_EQ(writes.size(), written + 1) << "the quit's save goes in one write";
    EXPECT_EQ(Json::Parse(Backend("CurrencyServerData")->Value)["CoinsAmount"].AsString(), "300");
}

/// A computer whose clock runs a day ahead of the server's plays first; another takes the save, plays an hour later
/// and saves. Back on the first, the newer copy is the other's, unless the first changed it since, offline, later.
TEST_F(CloudSaveSync, AComputerWhoseClockRunsAheadTakesTheNewerCopyOfAnother) {
    // The lead comes from setting the server back a day; the device's clock is not touched here.
    _server.SetNow(_server.Now() - static_cast<std::int64_t>(TimeSpan::FromDays(1).TotalSeconds()));
    // Minutes count from the first computer's save of 100. The other saves 250 at minute 60, so an
    // offline change to 120 at minute 10 is older and 250 stays, while one at minute 90 is newer
    // and 120 wins. Without an offline change, 250 stays.
    struct Case {
        std::string Device;
        /// After its last save, when it changes the coins offline.
        std::optional<int> OfflineMinutes;
        std::string Kept;
    };
    constexpr int OtherMinutes = 60;
    for (const Case& test :
         {Case{"in-step", std::nullopt, "250"}, Case{"offline-before", 10, "250"}, Case{"offline-after", 90, "120"}}) {
        SCOPED_TRACE(test.Device);
        const Device first = MakeDevice(test.Device);
        // The backend still holds the object of the case before, so the device loads that first
        // and then sets 100 as a change of its own.
        Load(first);
        VandorStorage::SetString(Coins, "100");
        Save(first);
        // Remembers what the first computer's store held, because the shared store is emptied and
        // refilled while the other one plays.
        std::string store = "100";
        // Restarts the first computer without a session, so the change to 120 reaches its local
        // file but not the backend. The old amount is put back and loaded before 120 is set, which
        // makes 120 a change made at this moment and not part of the load.
        const auto changeOffline = [&] {
            VandorStorage::SetString(Coins, store);
            const Device offline = MakeDevice(test.Device, /*isReady=*/false);
            Load(offline);
            store = "120";
            VandorStorage::SetString(Coins, store);
            Save(offline);
        };
        // Tracks how far the clock has moved since the first save, so each step passes just the
        // remainder: for 90 that is 60 and then 30, for 10 it is 10 and then 50.
        int minutes = 0;
        if (test.OfflineMinutes && *test.OfflineMinutes < OtherMinutes) {
            PassTime(TimeSpan::FromMinutes(*test.OfflineMinutes - minutes));
            minutes = *test.OfflineMinutes;
            changeOffline();
        }
        PassTime(TimeSpan::FromMinutes(OtherMinutes - minutes));
        minutes = OtherMinutes;
        VandorStorage::DeleteStorage();
        const Device other = MakeDevice("other-" + test.Device);
        Load(other);
        VandorStorage::SetString(Coins, "250");
        Save(other);
        ASSERT_EQ(Json::Parse(Backend("CurrencyServerData")->Value)["CoinsAmount"].AsString(), "250");
        if (test.OfflineMinutes && *test.OfflineMinutes > OtherMinutes) {
            PassTime(TimeSpan::FromMinutes(*test.OfflineMinutes - minutes));
            changeOffline();
        }

        PassTime(TimeSpan::FromHours(1));
        VandorStorage::DeleteStorage();
        // Gives the first computer its own store back; otherwise its load would start from an
        // empty one.
        VandorStorage::SetString(Coins, store);
        Load(MakeDevice(test.Device));
        EXPECT_EQ(VandorStorage::GetString(Coins), test.Kept);
        // No save is called after this load either, so in the offline-after case the load has to
        // send the 120 up on its own.
        RunSeconds(1.f);
        EXPECT_EQ(Json::Parse(Backend("CurrencyServerData")->Value)["CoinsAmount"].AsString(), test.Kept);
        PassTime(TimeSpan::FromSeconds(16));
    }
}

/// The quit's save, come while a write that lost the race is being read and merged, follows the merge, with the
/// versions that it brings: sent at once, it would carry the versions that just lost, and lose again.
TEST_F(CloudSaveSync, AHardSaveDuringTheMergeOfALostRaceFollowsIt) {
    VandorStorage::SetString(Coins, "100");
    const Device device = MakeDevice("device");
    AnotherDeviceWritesFirst(device);
    const auto& writes = _tap->Seen[Rpc::WriteStorageObjects.Path];
    const std::size_t written = writes.size();
    const std::size_t reads = _tap->Seen[Rpc::ReadStorageObjects.Path].size();

    const CompletionSource<> read;
    // The gate holds the read that follows a refused write, which keeps the merge open for as long
    // as the test needs.
    _tap->Gates[Rpc::ReadStorageObjects.Path] = read;
    VandorStorage::SetString(Coins, "200");
    device.Manager->SavePendingData();
    RunSeconds(0.5f);
    // One more read than before proves that the write was refused and the merge has begun. Without
    // this check the hard save might come too early and test nothing.
    ASSERT_EQ(_tap->Seen[Rpc::ReadStorageObjects.Path].size(), reads + 1) << "the write lost, and its read waits";
    VandorStorage::SetString(Coins, "300");
    device.Manager->HardSaveAllData(false);
    // The hard save gets half a second while the read is still held, so a write sent at once would
    // show up in the count below.
    RunSeconds(0.5f);
    read.TrySetResult();
    RunSeconds(1.f);
    // The two writes are the refused one with 200 coins and the merged one with 300 coins and 900
    // XP. A third would mean that the hard save had gone out separately.
    EXPECT_EQ(writes.size(), written + 2) << "the write that lost, and the merge with the change made since";
    const Json saved = Json::Parse(Backend("CurrencyServerData")->Value);
    EXPECT_EQ(saved["CoinsAmount"].AsString(), "300");
    EXPECT_EQ(saved["XpAmount"].AsString(), "900");
    EXPECT_FALSE(device.Manager->Handler()->HasCloudPendingSaveDatas());
}

/// A change made while a write is on its way stays pending, and goes with the next save.
TEST_F(CloudSaveSync, AChangeMadeWhileAWriteIsOnItsWayGoesWithTheNextSave) {
    VandorStorage::SetString(Coins, "100");
    const Device device = MakeDevice("device");
    Load(device);
    device.Manager->SavePendingData();
    // Nothing runs between the two saves, so the first write cannot have been answered when the
    // amount changes from 100 to 150.
    VandorStorage::SetString(Coins, "150");
    device.Manager->SavePendingData();
    RunSeconds(1.f);
    // The answer to the first write must not mark the newer 150 as saved; clearing the pending
    // state here would lose it.
    EXPECT_TRUE(device.Manager->Handler()->HasCloudPendingSaveDatas());
    PassTime(TimeSpan::FromSeconds(16));
    Save(device);
    EXPECT_EQ(Json::Parse(Backend("CurrencyServerData")->Value)["CoinsAmount"].AsString(), "150");
    EXPECT_FALSE(device.Manager->Handler()->HasCloudPendingSaveDatas());
}

TEST_F(CloudSaveSync, WithoutASessionTheLoadEndsAtOnceAndTheSaveStaysLocalAndPending) {
    // The very large LastUpdateTime would make this copy the newer one if the load looked at it,
    // so keeping 70 shows that the backend was not consulted.
    WriteBackend("CurrencyServerData", R"({"CoinsAmount": "999", "Version": "", "LastUpdateTime": 99999999999})");
    VandorStorage::SetString(Coins, "70");
    const Device device = MakeDevice("device", /*isReady=*/false);
    Load(device);
    EXPECT_EQ(VandorStorage::GetString(Coins), "70");

    VandorStorage::SetString(Coins, "80");
    Save(device);
    EXPECT_TRUE(device.Manager->Handler()->HasCloudPendingSaveDatas());
    EXPECT_EQ(Json::Parse(Backend("CurrencyServerData")->Value)["CoinsAmount"].AsString(), "999");

    // The next load on this device finds the save in its file, even once the store has lost it.
    VandorStorage::DeleteKey(Coins);
    const Device again = MakeDevice("device", /*isReady=*/false);
    Load(again);
    EXPECT_EQ(VandorStorage::GetString(Coins), "80");
}

TEST_F(CloudSaveSync, ABackendThatDoesNotAnswerEndsTheLoadAfterFiveSecondsWithNothingChanged) {
    const CompletionSource<std::string> never;
    _tap->Answers[Rpc::ReadStorageObjects.Path] = Tap::HoldUntil(never);
    VandorStorage::SetString(Coins, "12");
    const Device device = MakeDevice("device");
    bool isLoaded = false;
    // LoadAll is called directly because the Load helper would wait for the end. The two waits
    // below place the end of the load between four and six seconds.
    device.Manager->LoadAll([&isLoaded] { isLoaded = true; });
    RunSeconds(4.f);
    EXPECT_FALSE(isLoaded);
    EXPECT_TRUE(RunUntil([&] { return isLoaded; }, 2.f));
    EXPECT_EQ(VandorStorage::GetString(Coins), "12");
    // Releases the held read, so that no request is still waiting when the fixture goes away.
    never.TrySetResult({});
}

TEST_F(CloudSaveSync, ADamagedLocalFileFallsBackToTheStore) {
    VandorStorage::SetString(Coins, "33");
    const Device device = MakeDevice("device");
    Load(device);
    Save(device);
    const auto file = Paths::DataDirectory() / "NakamaLocal_device" / "CurrencyServerData.data";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Seven bytes leave a file that exists but does not parse, which is a different path from a
    // file that is missing.
    std::filesystem::resize_file(file, 7);
    const Device again = MakeDevice("device");
    Load(again);
    EXPECT_TRUE(TakeError("parse error"));
    EXPECT_EQ(VandorStorage::GetString(Coins), "33");
}

TEST_F(CloudSaveSync, ASecondSignInWhileOneRunsIsRefusedAndTheFirstGoesOn) {
    Sdk::QuorvinTallixServices::Add<IEmailCodeVerifier>(std::make_shared<OutboxReader>(_server));
    const CompletionSource<std::string> release;
    // Holds the first sign-in at its request for a mailed code, so that it is still running when
    // the second one starts.
    _tap->Answers[Rpc::LinkEmailRequestCode.Path] = Tap::HoldUntil(release);
    const auto operations = MakeRef<SdkAccountOperations>();
    const auto resolver = MakeRef<CorvelAccountConflictResolver>();
    const Task<LinkOrMergeResult> first =
        operations->LinkOrMergeEmailAsync("odile@corvel.test", "long-enough", resolver);
    RunFrames(5);
    ASSERT_FALSE(first.IsCompleted());
    const LinkOrMergeResult second = Await(operations->LinkOrMergePlatformAsync(resolver));
    EXPECT_EQ(second.ErrorCode, LinkOrMergeErrorCode::MergeInProgress);
    EXPECT_TRUE(WasLogged("link platform ignored: another link-or-merge is already running"));

    // The scripted answer goes before the first attempt is released, so that the third attempt
    // below does not get it again.
    _tap->Answers.erase(Rpc::LinkEmailRequestCode.Path);
    release.TrySetException(std::make_exception_ptr(RpcError(RpcStatus::Internal, "scripted")));
    RunUntil([&] { return first.IsCompleted(); });
    // Whether this attempt succeeds does not matter here; it just must not be turned away as a
    // second run after the first ended in an error.
    EXPECT_NE(Await(operations->LinkOrMergeEmailAsync("odile@corvel.test", "long-enough", resolver)).ErrorCode,
              LinkOrMergeErrorCode::MergeInProgress)
        << "the flag is cleared however the first ended";
    TakeError("scripted");
}

} // namespace
} // namespace Corvel::Backend
