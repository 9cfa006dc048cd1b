/*
 * Checks where a load takes its data from and what it leaves behind when it fails. A load first
 * needs the owner marker, then the local file, and turns to the server when that file is missing
 * or damaged. The tests break one of these sources, expect a certain error or a recovery, and load
 * again to show that the failure was not remembered. The last one changes the account while a
 * flush is still pending.
 */
#include "backend/storage/StorageTest.h"
#include "engine/platform/Files.h"

namespace Corvel::Backend {
namespace {

using StorageLoad = StorageTest;

TEST_F(StorageLoad, AFailedOrCancelledLoadCachesNothing) {
    SyncAndSave(Laptop(), "coins", 1);
    Laptop().Restart();

    CancellationSource leave;
    // The counter is behind a shared pointer because the hook is copied before each call. The
    // second read belongs to the object itself, and the cancellation comes just before it starts.
    Laptop().Interfere([&, reads = std::make_shared<int>(0)](std::string_view step) {
        // The first read is the owner marker's.
        if (step == "read" && ++*reads == 2) {
            leave.Cancel();
        }
        return Task<>();
    });
    EXPECT_THROW(Await(Laptop()->LoadAsync<StorageKeyValueStore>(leave.Token())), OperationCancelled);
    // The marker has been read by the load above, so this failure strikes the object's own file
    // and is reported as unrecoverable rather than as a plain FileError.
    Laptop().Fail("read");
    EXPECT_THAT([&] { Store(Laptop()); },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("Unrecoverable I/O error: ")));
    EXPECT_TRUE(TakeError("Unrecoverable I/O error"));
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 1}}));

    Sync(Desktop());
    // Without its local file the desktop must ask the server, which is where the injected "get"
    // failure waits.
    Files::Delete(Desktop().File("kvstore"));
    Desktop().Fail("get");
    EXPECT_ANY_THROW(Store(Desktop()));
    EXPECT_TRUE(TakeError("Failed to load remote data for kvstore"));
    EXPECT_TRUE(TakeError("Failed to load object"));
    EXPECT_EQ(Store(Desktop())->IntValues, (Values{{"coins", 1}}));
}

TEST_F(StorageLoad, ADamagedFileIsSetAsideAndRecoveredFromTheBackend) {
    SyncAndSave(Laptop(), "coins", 1);
    const std::filesystem::path file = Laptop().File("kvstore");

    Laptop().Restart();
    // Damages the file twice, once for the synchronisation to find and once for a load. Two files
    // set aside at the end mean that the second did not replace the first.
    Files::Replace(file, "found by a synchronisation");
    Sync(Laptop());
    Files::Replace(file, "found by a load");
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 1}}));
    EXPECT_TRUE(TakeError("Failed to load local data for kvstore, will try remote"));
    EXPECT_EQ(Files::List(file.parent_path(), ".damaged").size(), 2u);

    Laptop().Restart();
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 1}}));
}

TEST_F(StorageLoad, AnUnreadableOwnerMarkerFailsTheAccess) {
    Save(Laptop(), "coins", 1);
    Laptop().Restart();
    // Right after a restart the first read is the owner marker's. Its error reaches the caller
    // unchanged, and the next access reads the marker again.
    Laptop().Fail("read");
    EXPECT_THROW(Store(Laptop()), FileError);
    EXPECT_EQ(Store(Laptop())->IntValues, (Values{{"coins", 1}}));

    Files::Replace(Laptop().OwnerMarker(), "not what was written");
    Laptop().Restart();
    EXPECT_THROW(Store(Laptop()), Sdk::InvalidDataError);
    EXPECT_THROW(Sync(Laptop()), Sdk::InvalidDataError);
    EXPECT_TRUE(TakeError("Failed to read storage owner marker"));
    // The save at the start came before any synchronisation, and the refused Sync must not send it
    // either.
    EXPECT_TRUE(OnServer().empty());
}

TEST_F(StorageLoad, AnotherAccountNeitherSeesNorReceivesTheData) {
    SyncAndSave(Laptop(), "coins", 1);
    const auto previous = Store(Laptop());
    previous->IntValues["coins"] = 2;

    // The account changes while a flush waits to try again.
    CompletionSource<> network;
    Laptop().Interfere([&](std::string_view step) { return step == "put" ? network.GetTask() : Task<>(); });
    const Task<FlushResult> flush = Laptop()->Flush(previous);
    // Gives the flush time to reach its "put" step, where it waits on network while the account
    // changes.
    RunFrames(5);
    Await(Api().LogoutAsync({}, false, /*resetDeviceIdentity=*/true));
    ASSERT_NE(SignIn(), _userId);
    // Failing the put sends the flush towards a retry. It has to notice the new account there and
    // cancel, or the value 2 would be written for somebody else.
    network.TrySetException(std::make_exception_ptr(RpcError(RpcStatus::Unavailable, "")));
    EXPECT_THROW(Await(flush), OperationCancelled);
    EXPECT_TRUE(TakeError("Failed to save to remote storage"));

    EXPECT_TRUE(Store(Laptop())->IntValues.empty());
    EXPECT_TRUE(previous->IsDeleted());
    EXPECT_THROW(Await(Laptop()->Flush(previous)), std::logic_error);
    EXPECT_TRUE(OnServer().empty());
}

} // namespace
} // namespace Corvel::Backend
