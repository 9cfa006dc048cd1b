/*
 * Checks what a flush promises when it is killed, refused, cut off from the server or overtaken by
 * new changes. The tests change a cached object, flush it directly or through its dirty mark, and
 * compare the flush status with what the server and the device then hold. Failures are injected
 * through the device's step hook, so the order of "write", "put" and "put done" decides what has
 * already happened when one strikes. Errors that a test provokes are taken from the log with
 * TakeError.
 */
#include "backend/storage/StorageTest.h"
#include "wire/Rpc.h"

namespace Corvel::Backend {
namespace {

/// Notes the keys of the writes that it hears of, and then throws.
class FaultyTracker final : public IStorageEventTracker {
public:
    void TrackReadResult(const std::string&, int, int, bool, bool) override {}
    void TrackConflictOnWrite(const std::string&, std::int64_t, std::int64_t, int) override {}
    void TrackCriticalError(const std::string&, const std::string&, bool) override {}
    void TrackSyncWaitCompleted(const std::string&, int, int) override {}

    void TrackWriteResult(const std::string& objectType, int, int, bool) override {
        Written.push_back(objectType);
        // Thrown after the key was noted, so Written still tells that the tracker was called.
        throw std::runtime_error("Out of order");
    }

    std::vector<std::string> Written;
};

class StorageFlush : public StorageTest {
protected:
    int Puts() const { return _server.Calls(Rpc::SyncedStoragePutObjectsAtomic.Path); }

    /// Flushes, and kills the device at its `step`th step. Answers whether the flush was acknowledged before that.
    bool SaveUntilKilled(StorageDevice& device, int value, int step) {
        const auto store = Store(device);
        store->IntValues["coins"] = value;
        // Counts down at each hook call and hangs the one that finds zero. With step 2 the calls
        // see 2, 1 and 0, so the third one stalls and leaves step at -1.
        device.Interfere([&](std::string_view) { return step-- == 0 ? _never.GetTask() : Task<>(); });
        const Task<FlushResult> flush = device->Flush(store);
        // Ends in one of two ways: the chosen step was reached and now hangs, or the flush
        // finished with steps to spare.
        EXPECT_TRUE(RunUntil([&] { return step < 0 || flush.IsCompleted(); }));
        device.Restart();
        return flush.IsCompleted() && IsSuccessfulFlushStatus(flush.Result().Status);
    }

    // Nothing completes this source, so a step that awaits its task stays suspended for good.
    CompletionSource<> _never;
};

TEST_F(StorageFlush, AKillAtAnyStepOfAFlushLosesNoAcknowledgedWrite) {
    int value = 0;
    for (const bool takesOver : {false, true}) {
        bool wasAcknowledged = false;
        // The step number grows until a flush is acknowledged before the kill. That covers the
        // steps of a flush without writing down how many there are.
        for (int step = 0; !wasAcknowledged; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step << (takesOver ? " of a take-over" : ""));
            // Each round uses two fresh, rising values, 1 and 2, then 3 and 4, so an older value
            // that comes back is smaller than the bound below.
            const int acknowledged = ++value;
            const int attempted = ++value;
            SyncAndSave(Laptop(), "coins", acknowledged);
            if (takesOver) {
                // Lets the other device synchronise in between, so that the laptop is no longer
                // the last one to have done so when its flush begins.
                Sync(Desktop());
            }
            wasAcknowledged = SaveUntilKilled(Laptop(), attempted, step);
            // A flush that was not acknowledged may or may not have arrived. With 1 saved and 2
            // attempted, both are acceptable after a kill; after an acknowledgement only 2 or more
            // is.
            const int least = wasAcknowledged ? attempted : acknowledged;
            EXPECT_GE(OnServer()["coins"], least);
            EXPECT_GE(Store(Laptop())->IntValues["coins"], least);

            // After the restart both sides come to agree on what the device holds.
            Sync(Laptop());
            EXPECT_TRUE(IsSuccessfulFlushStatus(Flush(Laptop())));
            EXPECT_GE(OnServer()["coins"], least);
            EXPECT_EQ(OnServer(), Store(Laptop())->IntValues);
        }
    }
}

TEST_F(StorageFlush, WhatNeverReachedTheBackendIsSentByTheNextFlush) {
    SyncAndSave(Laptop(), "coins", 1);
    EXPECT_EQ(Flush(Laptop()), FlushStatus::Skipped);

    // Four failures are the first attempt and its three retries. They are used up exactly, so the
    // put of the next flush goes through.
    Laptop().Fail("put", 4);
    EXPECT_EQ(Save(Laptop(), "coins", 2), FlushStatus::LocalSavedRemoteFailed);
    EXPECT_TRUE(TakeError("Failed to save to remote storage for keys: kvstore"));
    EXPECT_TRUE(TakeError("Maximum retry attempts (3) reached"));
    EXPECT_EQ(Flush(Laptop()), FlushStatus::Success);
    EXPECT_EQ(OnServer(), (Values{{"coins", 2}}));

    Laptop().Restart();
    Store(Laptop())->IntValues["coins"] = 3;
    // Works because the object cache returns the instance that was changed in the line above.
    Laptop()->MarkDirty(*Store(Laptop()));
    // After the restart the device has not synchronised yet, so the change is kept on disk only.
    // Its mark must survive that, because the flush after Sync sends the value without a new
    // MarkDirty.
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::SuccessLocalOnly);
    Sync(Laptop());
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Success);
    EXPECT_EQ(OnServer(), (Values{{"coins", 3}}));
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Skipped);
}

TEST_F(StorageFlush, AServerThatDiesBeforeItsAnswerArrivesIsToldAgain) {
    SyncAndSave(Laptop(), "coins", 1);
    bool hasDied = false;
    Laptop().Interfere([&](std::string_view step) {
        // At "put done" the server has already taken the write and just the answer is lost. The
        // exchange is evaluated only for that step, so the server dies once and the retry is left
        // alone.
        if (step == "put done" && !std::exchange(hasDied, true)) {
            _server.Stop();
            _server.Start();
            throw RpcError(RpcStatus::Unavailable, "The connection was reset");
        }
        return Task<>();
    });
    EXPECT_EQ(Save(Laptop(), "coins", 2), FlushStatus::Success);
    EXPECT_TRUE(TakeError("Failed to save to remote storage"));
    // The repeated put runs into the write that had already arrived. The save must nevertheless
    // end in Success, and the desktop must see 2.
    EXPECT_TRUE(WasLogged("Sequence out of order"));
    Sync(Desktop());
    EXPECT_EQ(Store(Desktop())->IntValues, (Values{{"coins", 2}}));
}

TEST_F(StorageFlush, ARefusedObjectIsAdoptedAndTheRestOfItsBatchStillArrives) {
    SyncAndSave(Laptop(), "coins", 1);
    // A copy of the installation, as a restored backup makes, moves the backend on.
    StorageDevice twin("laptop", TempFolder() / "twin");
    // The twin has the laptop's name, and so its installation id, but a folder of its own. Its
    // save puts 2 on the server without the laptop's files or cache learning of it.
    SyncAndSave(twin, "coins", 2);

    const auto store = Store(Laptop());
    const auto diary = Await(Laptop()->LoadAsync<StoredDiary>());
    // Sets the sequence back by hand so that the server refuses the store. No value in it is
    // changed, so the 2 found afterwards can only have come from the server.
    store->Sequence = 1;
    diary->Text = "Dear diary";
    Laptop()->MarkDirty(*store);
    Laptop()->MarkDirty(*diary);
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Success);
    EXPECT_EQ(store->IntValues, (Values{{"coins", 2}}));
    EXPECT_EQ(OnServer(), (Values{{"coins", 2}}));
    EXPECT_EQ(OnServer("diary")["Text"], "Dear diary");
}

TEST_F(StorageFlush, AChangeMadeDuringAFlushKeepsItsMark) {
    Sync(Laptop());
    const auto store = Store(Laptop());
    const auto change = [&] {
        ++store->IntValues["coins"];
        Laptop()->MarkDirty(*store);
    };
    for (const bool batching : {true, false}) {
        Laptop().Settings.EnableFlushBatching = batching;
        change();
        // The second change falls into the running flush. If finishing that flush cleared its
        // mark, the FlushDirtyNow below would answer Skipped instead of Success. Both the batched
        // and the unbatched path are tried, with coins going from 1 to 2 and then from 3 to 4.
        const Task<FlushResult> running = batching ? Laptop()->Flush(store) : Laptop()->FlushDirty();
        change();
        Await(running);
        EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Success);
        EXPECT_EQ(OnServer(), store->IntValues);
    }
}

TEST_F(StorageFlush, ManyRequestsShareTwoPassesThatCoverEveryChange) {
    Sync(Laptop());
    const auto store = Store(Laptop());
    std::vector<Task<FlushResult>> requests;
    const auto request = [&] {
        ++store->IntValues["coins"];
        Laptop()->MarkDirty(*store);
        requests.push_back(Laptop()->FlushDirtyNow());
    };
    Laptop().Interfere([&](std::string_view step) {
        // The hook runs before the call reaches the server, so a count of 1 means that the second
        // put is about to leave. The fifth request made here comes too late for that pass and
        // needs a third.
        if (step == "put" && Puts() == 1) {
            request();
        }
        return Task<>();
    });
    for (int count = 0; count < 4; ++count) {
        request();
    }
    // Waits on a copy of the task: the hook appends to the vector meanwhile, and a reference into
    // it could be invalidated by the growth.
    Await(Task<FlushResult>(requests.front()));
    EXPECT_EQ(Puts(), 2);
    EXPECT_TRUE(requests.at(3).IsCompleted());
    EXPECT_EQ(Await(requests.at(4)).Status, FlushStatus::Success);
    EXPECT_EQ(Puts(), 3);
    EXPECT_EQ(OnServer(), (Values{{"coins", 5}}));
}

TEST_F(StorageFlush, AFailedLocalWriteSendsNothingAndKeepsTheMark) {
    SyncAndSave(Laptop(), "coins", 1);
    // One failure for the save and one for the dirty flush after it. The last flush succeeds
    // without another MarkDirty, which shows that the failed one kept the mark.
    Laptop().Fail("write", 2);
    EXPECT_THROW(Save(Laptop(), "coins", 2), FailedToSaveLocalError);
    Laptop()->MarkDirty(*Store(Laptop()));
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Failed);
    EXPECT_TRUE(TakeError("Failed to save to local storage for kvstore"));
    EXPECT_EQ(OnServer(), (Values{{"coins", 1}}));
    EXPECT_EQ(Await(Laptop()->FlushDirtyNow()).Status, FlushStatus::Success);
}

TEST_F(StorageFlush, ATrackerThatThrowsStopsNeitherTheFlushNorTheNextTracker) {
    const auto second = std::make_shared<FaultyTracker>();
    // This one throws as well, so an entry in the second tracker shows that the exception did not
    // end the round of notifications.
    Service<StorageTrackerRegistry>().Add(std::make_shared<FaultyTracker>());
    Service<StorageTrackerRegistry>().Add(second);
    SyncAndSave(Laptop(), "coins", 1);
    EXPECT_THAT(second->Written, testing::ElementsAre("kvstore"));
    EXPECT_TRUE(TakeError("StorageEventTracker failed on TrackWriteResult"));
}

TEST_F(StorageFlush, WithoutTheObjectCacheAnOverrideStillReachesTheFlushedInstance) {
    Laptop().Settings.EnableObjectCache = false;
    Sync(Laptop());
    const auto store = Store(Laptop());
    EXPECT_NE(store, Store(Laptop()));
    _server.AddOverride(_userId, "kvstore", R"({"i": {"coins": 500}})");
    // A local change beside the override. The flush has to bring 500 into this instance, which no
    // cache knows, and still deliver the name to the server.
    store->StringValues["name"] = "Ada";
    EXPECT_EQ(Await(Laptop()->Flush(store)).Status, FlushStatus::SuccessAfterSync);
    EXPECT_EQ(store->IntValues, (Values{{"coins", 500}}));
    EXPECT_EQ(OnServer(), store->IntValues);
    EXPECT_EQ(OnServer("kvstore")["s"]["name"], "Ada");
    EXPECT_NE(store, Store(Laptop()));
}

} // namespace
} // namespace Corvel::Backend
