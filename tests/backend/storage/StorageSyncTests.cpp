/*
 * Runs two devices of one account, and sometimes a third party, against a shared test server and
 * checks which side's data survives each synchronisation. A scenario usually synchronises one
 * device, saves through it, hands the master role on by synchronising the other, and then compares
 * the devices' stores with what the server holds. Failures and races are staged by step name: Fail
 * makes a named step throw, and Interfere runs a hook when a step is reached. Errors that a
 * failing synchronisation logs are taken explicitly with TakeError.
 */
#include "backend/storage/StorageTest.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Time.h"

namespace Corvel::Backend {
namespace {

using StorageSync = StorageTest;

/// Lets the backend win, and uses the storage when it hears of that.
class YieldingResolver final : public IConflictResolver, public IConflictResolutionObserver {
public:
    // Holds a plain reference, since the device in turn shares ownership of the resolver through
    // its Resolver member. The device must outlive any call made here.
    explicit YieldingResolver(StorageDevice& device) : _device(device) {}

    Task<ConflictResolution> Resolve(std::vector<ConflictInfo>, CancellationToken) override {
        return FromResult(ConflictResolution::UseRemote);
    }

    Task<> OnConflictResolutionApplied(ConflictResolution, std::vector<std::string> keys, CancellationToken) override {
        // The load comes first on purpose: an entry in Heard then proves both that the call was
        // made and that the storage could be used from inside it.
        co_await _device->LoadAsync<StorageKeyValueStore>();
        Heard.push_back(keys);
    }

    std::vector<std::vector<std::string>> Heard;

private:
    StorageDevice& _device;
};

TEST_F(StorageSync, TwoDevicesTakeOverEachOthersStorageInTurn) {
    SyncAndSave(Laptop(), "turn", 0);
    const auto heldByLaptop = Store(Laptop());
    // Odd turns belong to the desktop and even ones to the laptop. In turn 3 the desktop must see
    // the 2 that the laptop saved in turn 2 before it writes 3, so a missed handover shows up as a
    // stale number.
    for (int turn = 1; turn <= 4; ++turn) {
        StorageDevice& device = turn % 2 ? Desktop() : Laptop();
        Sync(device);
        EXPECT_EQ(Store(device)->IntValues["turn"], turn - 1);
        EXPECT_EQ(Save(device, "turn", turn), FlushStatus::Success);
    }
    // The reference taken before the turns still equals the loaded store, so a synchronisation has
    // to refill the existing object and not put a new one in its place.
    EXPECT_EQ(heldByLaptop, Store(Laptop()));
    EXPECT_EQ(OnServer(), (Values{{"turn", 4}}));
}

TEST_F(StorageSync, AFlushTakesTheMasterRoleBackAndDelivers) {
    SyncAndSave(Laptop(), "coins", 1);
    Sync(Desktop());
    // The desktop synchronised last and holds the role, so this flush is refused at first,
    // synchronises and then delivers. Plain Success here would mean that the refusal was never
    // met.
    EXPECT_EQ(Save(Laptop(), "coins", 2), FlushStatus::SuccessAfterSync);
    EXPECT_EQ(OnServer(), (Values{{"coins", 2}}));

    // What the synchronisation carried is common ground, so building on it is no conflict.
    SyncAndSave(Desktop(), "gems", 5);
    Sync(Laptop());
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 2}, {"gems", 5}}));
}

TEST_F(StorageSync, AFlushStillDeliversWhenItsSynchronisationCarriedNothing) {
    SyncAndSave(Laptop(), "coins", 1);
    Sync(Desktop());
    // Between the refusal and the synchronisation the role comes back, so the answer is "already master".
    StorageDevice twin("laptop", TempFolder() / "twin");
    // The twin carries the laptop's id but its own folder. It synchronises just before the
    // laptop's own "sync" step, which hands the role back to that id; the other steps get an empty
    // task and run undisturbed.
    Laptop().Interfere([&](std::string_view step) { return step == "sync" ? twin->SynchronizeAsync() : Task<>(); });
    EXPECT_EQ(Save(Laptop(), "coins", 2), FlushStatus::SuccessAfterSync);
    EXPECT_EQ(OnServer(), (Values{{"coins", 2}}));
}

TEST_F(StorageSync, WhenTheLocalSideWinsAKeyThatItLacksIsStillTakenFromTheBackend) {
    SyncAndSave(Laptop(), "coins", 1);
    const auto diary = Await(Laptop()->LoadAsync<StoredDiary>());
    diary->Text = "Dear diary";
    Await(Laptop()->Flush(diary));

    // The desktop has not synchronised yet, so the 9 stays on its disk and conflicts with the
    // server's 1 at the next synchronisation. No resolver is set, and the local side wins.
    EXPECT_EQ(Save(Desktop(), "coins", 9), FlushStatus::SuccessLocalOnly);
    Sync(Desktop());
    EXPECT_EQ(OnServer(), (Values{{"coins", 9}}));
    EXPECT_EQ(OnServer("diary")["Text"], "Dear diary");
    EXPECT_EQ(Await(Desktop()->LoadAsync<StoredDiary>())->Text, "Dear diary");
}

TEST_F(StorageSync, TheResolverHearsOfItsDecisionOnlyOnceASynchronisationHasCompleted) {
    SyncAndSave(Laptop(), "coins", 1);
    const auto resolver = std::make_shared<YieldingResolver>(Desktop());
    Desktop().Resolver = resolver;
    Desktop().Restart();
    // Saving before the first synchronisation creates the conflict, 9 here against 1 on the
    // server, that the resolver is asked about.
    Save(Desktop(), "coins", 9);

    // The failure hits the completing step, so the attempt ends without the resolver being told of
    // its decision.
    Desktop().Fail("complete");
    EXPECT_THROW(Sync(Desktop()), FileError);
    EXPECT_TRUE(TakeError("Synchronization failed"));
    EXPECT_TRUE(resolver->Heard.empty());

    // After the server has advanced by 60 the laptop's save goes straight through, although the
    // desktop's synchronisation was never completed.
    _server.Advance(60);
    ASSERT_EQ(Save(Laptop(), "coins", 2), FlushStatus::Success);
    Save(Desktop(), "coins", 10);
    Sync(Desktop());
    EXPECT_EQ(Store(Desktop())->IntValues, (Values{{"coins", 2}}));
    // Exactly one entry with one key: the failed attempt left nothing behind, and the completed
    // one reported "kvstore" once.
    EXPECT_THAT(resolver->Heard, testing::ElementsAre(testing::ElementsAre("kvstore")));
}

TEST_F(StorageSync, ADefaultThatWasLoadedEarlyNeverReplacesTheAccountsData) {
    SyncAndSave(Laptop(), "coins", 1);

    // The master that has lost its files, then a new device; the second has even saved its default.
    Files::Delete(Laptop().File("kvstore"));
    Laptop().Restart();
    Flush(Desktop());
    for (StorageDevice* device : {&Laptop(), &Desktop()}) {
        // The reference is held across Sync, because game code that loaded early must see coins =
        // 1 appear in the object it already has.
        const auto early = Store(*device);
        ASSERT_TRUE(early->IntValues.empty());
        // The flush that follows must send the account's data back unchanged; if the empty default
        // had won, the server would lose its coins.
        Sync(*device);
        EXPECT_EQ(early->IntValues, (Values{{"coins", 1}}));
        Flush(*device);
        EXPECT_EQ(OnServer(), (Values{{"coins", 1}}));
    }
}

TEST_F(StorageSync, AChangeMadeWhileTheSynchronisationWritesIsKept) {
    SyncAndSave(Laptop(), "coins", 1);
    Sync(Desktop());
    const auto store = Store(Laptop());
    int writes = 0;
    Laptop().Interfere([&](std::string_view step) {
        // The first is the diary's.
        if (step == "write" && ++writes == 2) {
            store->IntValues["gems"] = 5;
        }
        return Task<>();
    });
    Sync(Laptop());
    EXPECT_EQ(Flush(Laptop()), FlushStatus::Success);
    EXPECT_EQ(OnServer(), (Values{{"coins", 1}, {"gems", 5}}));
}

TEST_F(StorageSync, AnOverrideIsAcknowledgedOnlyOnceItIsOnDisk) {
    SyncAndSave(Laptop(), "coins", 1);
    Await(Laptop()->LoadAsync<StoredDiary>());
    Store(Laptop())->StringValues["name"] = "Ada";
    Flush(Laptop());
    // The override names only coins, so the name "Ada" in the other section must survive it. The
    // second override has a key that no storage here uses and must not hold up the first.
    _server.AddOverride(_userId, "kvstore", R"({"i": {"coins": 500}})");
    _server.AddOverride(_userId, "unknown", R"({"a": 1})");

    // A failed write must leave the override unacknowledged, so that the server offers it again
    // after the restart. Acknowledging it earlier would lose the 500 coins.
    Laptop().Fail("write");
    EXPECT_THROW(Sync(Laptop()), FileError);
    EXPECT_TRUE(TakeError("Failed to apply server override for kvstore"));
    EXPECT_TRUE(TakeError("Synchronization failed"));
    EXPECT_FALSE(Laptop()->IsSynced());

    // Even without its file, the master lays the override over the account's data and not over nothing.
    Files::Delete(Laptop().File("kvstore"));
    Laptop().Restart();
    Sync(Laptop());
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 500}}));
    EXPECT_EQ(OnServer(), (Values{{"coins", 500}}));
    EXPECT_EQ(OnServer("kvstore")["s"]["name"], "Ada");
}

TEST_F(StorageSync, ADeviceWaitsForAnotherThatIsSynchronisingButNotForEver) {
    ISyncedStorageClient& client = Client<ISyncedStorageClient>();
    // Opens a synchronisation for a third device and leaves it open until CompleteSyncAsync below,
    // which blocks the laptop meanwhile.
    Await(client.SynchronizeAsync("stuck", {}));
    Laptop().Settings.MaxSyncWaitRetries = 1;
    // Started before the attempt, so it shows that someone already waiting is answered with Failed
    // and not left hanging.
    const Task<SyncWaitResult> waiter = Laptop()->WaitUntilSyncedAsync();
    const double start = Clock::Monotonic();
    EXPECT_THAT([&] { Sync(Laptop()); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("after 1 OtherDeviceSyncing waits")));
    EXPECT_TRUE(TakeError("Synchronization failed"));
    EXPECT_NEAR(Clock::Monotonic() - start, 30, 2);
    EXPECT_EQ(waiter.Result(), SyncWaitResult::Failed);

    // The second attempt meets the same block, but the other device completes half a second later,
    // within the one wait that is allowed.
    const Task<> second = Laptop()->SynchronizeAsync();
    RunSeconds(0.5f);
    Await(client.CompleteSyncAsync("stuck", {}, {}, {}));
    Await(second);
    EXPECT_TRUE(Laptop()->IsSynced());
}

TEST_F(StorageSync, TheFirstCallIsRetriedAndAShutDownEndsTheAttemptQuietly) {
    const auto owner = MakeRef<Object>();
    int synced = 0;
    // This subscription is made before the shutdown and is still expected to fire after it, once
    // the later synchronisation succeeds.
    Laptop()->SubscribeOnSynced(*owner, [&] { ++synced; });

    const Task<> interrupted = Laptop()->SynchronizeAsync();
    Await(Laptop()->ShutdownAsync(/*clearData=*/false));
    EXPECT_EQ(interrupted.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(Store(Laptop()), std::logic_error);

    // Three failures use up the first try and both retries. With two failures, as further down,
    // the third try succeeds.
    Laptop().Fail("sync", 3);
    EXPECT_THROW(Sync(Laptop()), FileError);
    EXPECT_TRUE(WasLogged("Maximum sync retry attempts (2) reached"));
    EXPECT_TRUE(TakeError("Synchronization failed"));
    EXPECT_EQ(synced, 0);

    Laptop().Fail("sync", 2);
    Sync(Laptop());
    EXPECT_EQ(synced, 1);
    // Subscribing after the synchronisation calls back at once, which takes the count from 1 to
    // 11.
    Laptop()->SubscribeOnSynced(*owner, [&] { synced += 10; });
    EXPECT_EQ(synced, 11);
}

} // namespace
} // namespace Corvel::Backend
