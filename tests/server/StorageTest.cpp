/*
 * Checks two stores of a game server by calling it as the accounts _ann and _bob: plain storage
 * objects, guarded by version strings and byte limits, and synced objects, guarded by sequence
 * numbers and a master device. Requests are built as protobuf text by small helpers, sent over the
 * client, and judged by status code and by reading the data back. The server's clock is moved by
 * hand, so limits and deadlines that depend on time are reached at once. The synced tests start
 * from the state their SetUp leaves, and the order of calls within a test matters, since each step
 * builds on what the last one stored.
 */
#include "server/ServerTest.h"
#include "server/core/Files.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"
#include "wire/synced_storage.pb.h"

#include <atomic>
#include <random>
#include <thread>

namespace Corvel::Server {
namespace {

using enum StatusCode;
using PutResponse = Wire::SyncedStoragePutObjectsAtomicResp;
using SyncResponse = Wire::SyncedStorageSynchronizeResp;
using CompleteResponse = Wire::SyncedStorageCompleteSyncResp;

class ServerStorage : public ServerTest {
protected:
    // Returns one entry of a repeated field, so joining two results with + makes a single request
    // with two writes. Key and value land between single quotes in protobuf text, so a quote
    // inside them must come already escaped.
    static std::string Document(std::string_view key, std::string_view value, std::string_view version) {
        return fmt::format("objects<collection:'PlayerData' key:'{}' value:'{}' version:'{}'>", key, value, version);
    }

    // The documents go in as an argument of "{}" and not as the format itself, so braces in a
    // value are not read as placeholders.
    StatusCode Write(const std::string& documents) { return _ann.Try(Rpc::WriteStorageObjects, Text("{}", documents)); }

    // Names the owner apart from the caller, which lets one account ask for an object of another.
    static Text Id(const BareClient& owner, std::string_view key) {
        return Text("object_ids<collection:'PlayerData' key:'{}' user_id:'{}'>", key, owner.UserId);
    }

    // A missing object comes back as a default one, with an empty key. Check key() to tell missing
    // from stored, because a stored object may have an empty value too.
    Wire::StorageObject Read(std::string_view key) {
        const auto found = _ann.Call(Rpc::ReadStorageObjects, Id(_ann, key));
        return found.objects().empty() ? Wire::StorageObject() : found.objects(0);
    }
};

TEST_F(ServerStorage, WritesHonourTheirVersionConditionsAllOrNothing) {
    EXPECT_EQ(Write(Document("a", "1", "unknown")), InvalidArgument);
    // The version "*" asks that no such object exists yet, which holds here as the write above was
    // refused. The version in the ack is the one a later write must name.
    const auto version = _ann.Call(Rpc::WriteStorageObjects, Text("{}", Document("a", "1", "*"))).acks(0).version();
    EXPECT_EQ(Read("a").version(), version);
    EXPECT_EQ(Read("a").update_time().seconds(), _server.Now());

    // Object b is new and its "*" would hold, but a exists, so the whole request fails and b must
    // not appear.
    EXPECT_EQ(Write(Document("b", "1", "*") + Document("a", "2", "*")), InvalidArgument);
    EXPECT_EQ(Read("b").key(), "");
    EXPECT_EQ(Write(Document("a", "2", version)), Ok);
    // The write before this one gave the object a new version, so the same string no longer
    // matches.
    EXPECT_EQ(Write(Document("a", "3", version)), InvalidArgument);
    EXPECT_EQ(Read("a").value(), "2");
    // An empty version sets no condition, and an empty value is stored as such; it does not delete
    // the object.
    EXPECT_EQ(Write(Document("a", "", "")), Ok);
    EXPECT_EQ(Read("a").value(), "");
}

TEST_F(ServerStorage, BadInputIsNeverMistakenForAVersionMismatch) {
    // Past an account's first day, when it may keep the most.
    _server.Advance(24 * 60 * 60);
    _ann = SignIn("device-of-ann");
    const std::string large(2 << 20, 'x');
    // Bad keys and sizes give OutOfRange, while a failed version condition gives InvalidArgument,
    // so a client can tell the two apart.
    EXPECT_EQ(Write(Document("", "1", "")), OutOfRange);
    EXPECT_EQ(Write(Document(std::string(200, 'k'), "1", "")), OutOfRange);
    // One value of 2 MiB fits the account's limit; the second would bring it to 4 MiB and is
    // refused, leaving nothing under b.
    EXPECT_EQ(Write(Document("a", large, "")), Ok);
    EXPECT_EQ(Write(Document("b", large, "")), OutOfRange);
    EXPECT_EQ(Read("b").key(), "");
}

TEST_F(ServerStorage, ANewAccountKeepsAWholeSaveButLessThanAStrangerWouldFillItWith) {
    // A player's save is some tens of KiB; a stranger's many new accounts would each take what they may.
    auto newcomer = SignIn("device-of-a-newcomer");
    const auto write = [&](std::string_view key, size_t bytes) {
        return newcomer.Try(Rpc::WriteStorageObjects, Text("{}", Document(key, std::string(bytes, 'x'), "")));
    };
    EXPECT_EQ(write("save", 200 << 10), Ok);
    // The limit counts the account's objects together: 200 KiB is kept, and 100 KiB more would
    // make 300 KiB. A day later the same account may add 1 MiB.
    EXPECT_EQ(write("more", 100 << 10), OutOfRange);
    _server.Advance(24 * 60 * 60);
    newcomer = SignIn("device-of-a-newcomer");
    EXPECT_EQ(write("more", 1 << 20), Ok) << "a day on, it keeps as much as any";
}

TEST_F(ServerStorage, PastTheHostsBoundForAllDataNoPlayerKeepsMoreButEachStillSaves) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    _server.Stop();
    const auto settings = _server.DataFolder() / "server.conf";
    // The setting is appended to the file while the server is stopped, and takes effect with the
    // start that follows.
    WritePrivateFile(settings, ReadWholeFile(settings) + "storage_mb=1\n");
    _server.Start();
    // Regular players, who played on two days and keep a save, so that only the host's bound holds them.
    const auto play = [&](const std::string& device) {
        auto game = SignIn(device);
        game.Call(Rpc::OnSessionInit, Text("platform:'android'"));
        return game;
    };
    _ann = play("device-of-ann");
    _bob = play("device-of-bob");
    EXPECT_EQ(Write(Document("save", "a save", "")), Ok);
    EXPECT_EQ(_bob.Try(Rpc::WriteStorageObjects, Text("{}", Document("save", "a save", ""))), Ok);
    _server.Advance(24 * 60 * 60);
    _ann = play("device-of-ann");
    _bob = play("device-of-bob");
    _bob.Call(Rpc::GetAccount);
    // Fills the database past 1 MiB, where it takes no more.
    int filled = 0;
    // Each turn adds 300 KiB under a new key, so four values, 1200 KiB, already exceed 1 MiB. The
    // cap of 10 ends the loop if the bound never holds, and its 3000 KiB stays below the 3 MiB an
    // account may keep, so that limit is not what stops it.
    while (filled < 10 &&
           _bob.Try(Rpc::WriteStorageObjects,
                    Text("{}", Document(fmt::format("fill-{}", filled), std::string(300 << 10, 'x'), ""))) == Ok) {
        ++filled;
    }
    EXPECT_GE(filled, 2);
    EXPECT_LT(filled, 10) << "as on a full disk";
    // Five bytes replace six, so the data does not grow. The next write would make it 13 bytes and
    // is refused, as is a new key of one byte.
    EXPECT_EQ(Write(Document("save", "a sav", "")), Ok) << "keeping less, or the same, is taken";
    EXPECT_EQ(Write(Document("save", "a longer save", "")), Unavailable);
    EXPECT_EQ(Write(Document("another", "x", "")), Unavailable);
    EXPECT_EQ(Read("save").value(), "a sav");
}

/// Many players who save at once, each more than before, take the data past the host's bound by a known amount at
/// most: one save on SQLite, which is measured at each; on PostgreSQL, what it takes beside the saves themselves.
TEST_F(ServerStorage, ABurstOfSavesAtOnceTakesTheDataPastTheHostsBoundByLittle) {
    constexpr int64_t MiB = 1 << 20;
    constexpr int64_t Room = 8 * MiB;
    // Rounds up to whole MiB, the unit of storage_mb. With 300 KiB of data, the sum of 8 MiB and
    // 300 KiB becomes a bound of 9 MiB, so the room left is at least 8 and less than 9 MiB.
    const int64_t bound = (_server.DataBytes() + Room + MiB - 1) / MiB * MiB;
    _server.Stop();
    const auto settings = _server.DataFolder() / "server.conf";
    WritePrivateFile(settings, ReadWholeFile(settings) + fmt::format("storage_mb={}\n", bound / MiB));
    _server.Start();
    // Regular players, who played on two days and keep a save, so that only the host's bound holds them.
    const auto play = [&](int player) {
        auto game = SignIn(fmt::format("device-of-saver-{}", player));
        game.Call(Rpc::OnSessionInit, Text("platform:'android'"));
        return game;
    };
    for (int player = 0; player < 12; ++player) {
        EXPECT_EQ(play(player).Try(Rpc::WriteStorageObjects, Text("{}", Document("save", "a save", ""))), Ok);
    }
    // A day on, when each may keep 3 MiB.
    _server.Advance(24 * 60 * 60);
    // Everyone signs in before the first thread starts, so only the saves compete. The vector must
    // not grow once the threads hold references to its elements.
    std::vector<BareClient> players;
    for (int player = 0; player < 12; ++player) {
        players.push_back(play(player));
        players.back().Call(Rpc::GetAccount);
    }
    // Twelve saves of almost 3 MiB at once, four times the room left, of text that does not compress.
    std::mt19937 random(7);
    // Stays 4096 bytes under the 3 MiB an account may keep. It is written to the key "save", so it
    // replaces the small save instead of adding to it.
    std::string save(3 * MiB - 4096, 'x');
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (auto& letter : save) {
        letter = Letters[random() % Letters.size()];
    }
    const Wire::WriteStorageObjectsRequest request = Text("{}", Document("save", save, ""));
    std::atomic<int> saved = 0;
    std::atomic<int> full = 0;
    {
        // The threads join when this block ends, so the counts and the data size below are read
        // after the last save has been answered.
        std::vector<std::jthread> savers;
        for (const auto& player : players) {
            savers.emplace_back([&] {
                // Ok counts as saved and Unavailable as full. Another code adds 0, so the sum
                // below falls short of 12 and the test fails.
                const auto code = player.Try(Rpc::WriteStorageObjects, request);
                (code == Ok ? saved : full) += code == Ok || code == Unavailable ? 1 : 0;
            });
        }
    }
    EXPECT_EQ(saved + full, 12);
    EXPECT_GE(saved, 1);
    // Two saves take almost 6 MiB of the 8 to 9 there are, so a third still finds room to begin,
    // and together they reach almost 9.
    EXPECT_LE(saved, 3) << "no more than the room left takes";
    // Signed, since the data may also end below the bound, which gives a negative figure.
    const int64_t past = _server.DataBytes() - bound;
    EXPECT_LE(past, TestPostgres::IsChosen() ? 4 * MiB : 3 * MiB) << past / double(MiB) << " MiB past the bound";
    fmt::print("{} saves of 12 taken; the data ends {:.2f} MiB past the bound\n", saved.load(), past / double(MiB));
}

TEST_F(ServerStorage, OnlyTheOwnerReadsOrChangesAnObject) {
    // Protobuf text reads the backslash and quote as a plain quote, so the key itself holds a
    // quote and SQL. It must be stored and found as mere text.
    const auto key = "x\\'; DROP TABLE documents; --";
    Write(Document(key, "ann", ""));
    EXPECT_EQ(_bob.Try(Rpc::ReadStorageObjects, Id(_ann, key)), PermissionDenied);
    // Asking for one's own missing object is no error but an empty answer, unlike the refusal for
    // Ann's. Bob's write under the same key then makes an object of his own.
    EXPECT_EQ(_bob.Call(Rpc::ReadStorageObjects, Id(_bob, key)).objects_size(), 0);
    _bob.Call(Rpc::WriteStorageObjects, Text("{}", Document(key, "bob", "")));
    EXPECT_EQ(Read(key).value(), "ann");
}

class ServerSyncedStorage : public ServerTest {
protected:
    static std::string Object(std::string_view key, int sequence, int coins) {
        return fmt::format("objects<key:'{}' sequence:{} data<fields<key:'coins' value<number_value:{}>>>>", key,
                           sequence, coins);
    }

    // The field must be present, as at() does not tolerate a missing key.
    static double Coins(const google::protobuf::Struct& data) { return data.fields().at("coins").number_value(); }

    SyncResponse Sync(std::string_view device) {
        return _ann.Call(Rpc::SyncedStorageSynchronize, Text("installation_id:'{}'", device));
    }

    // The rest holds further fields as text, such as objects to store or override tokens; by
    // default there are none.
    CompleteResponse::CompleteSyncStatus Complete(std::string_view device, const std::string& rest = {}) {
        return _ann.Call(Rpc::SyncedStorageCompleteSync, Text("installation_id:'{}' {}", device, rest)).status();
    }

    PutResponse Put(std::string_view device, const std::string& objects) {
        return _ann.Call(Rpc::SyncedStoragePutObjectsAtomic, Text("installation_id:'{}' {}", device, objects));
    }

    // Reads what the server holds for Ann, whichever device wrote it. The key must exist, so
    // absence is checked by objects_size() instead.
    double Stored(const std::string& key) {
        return Coins(_ann.Call(Rpc::SyncedStorageGetObjects, Text("keys:'{}'", key)).objects().at(key).data());
    }

    // Leaves phone as Ann's master device and object a with 10 coins, sent with sequence 1. The
    // assertions are fatal, so a test body does not run from another state.
    void SetUp() override {
        ASSERT_EQ(Sync("phone").sync_status(), SyncResponse::DeviceBecomingMaster);
        ASSERT_EQ(Complete("phone", Object("a", 1, 10)), CompleteResponse::Success);
    }
};

TEST_F(ServerSyncedStorage, SequencesMustAdvanceAndAPutIsAtomic) {
    EXPECT_EQ(Sync("phone").sync_status(), SyncResponse::AlreadyMaster);
    // A first put may carry the sequence that the sync before it carried, here 1. Once a put has
    // used it, the next put of a must go higher.
    EXPECT_EQ(Put("phone", Object("a", 1, 11)).status(), PutResponse::Success);

    // Only a is out of order, and the answer maps it to the sequence the server holds, 1. Object b
    // is valid but is refused with it.
    const auto refused = Put("phone", Object("b", 1, 5) + Object("a", 1, 12));
    EXPECT_EQ(refused.status(), PutResponse::SequenceOutOfOrder);
    EXPECT_EQ(refused.sequence_mismatches().size(), 1u);
    EXPECT_EQ(refused.sequence_mismatches().at("a"), 1);
    EXPECT_EQ(_ann.Call(Rpc::SyncedStorageGetObjects, Text("keys:'b'")).objects_size(), 0);
    EXPECT_EQ(Stored("a"), 11);

    EXPECT_EQ(Put("phone", Object("a", 2, 12)).status(), PutResponse::Success);
    EXPECT_EQ(_bob.Call(Rpc::SyncedStorageGetObjects, Text("keys:'a'")).objects_size(), 0);
    // A negative sequence fails the call itself instead of giving a status in the response, hence
    // Try.
    EXPECT_EQ(_ann.Try(Rpc::SyncedStoragePutObjectsAtomic, Text("installation_id:'phone' {}", Object("a", -1, 0))),
              OutOfRange);
}

TEST_F(ServerSyncedStorage, AnotherDeviceTakesOverAndTheOldMasterMustSyncAgain) {
    EXPECT_EQ(Put("desk", Object("a", 2, 20)).status(), PutResponse::SyncRequired);
    // Starting a sync hands desk the account's data. Until desk completes, phone can neither put
    // nor complete.
    EXPECT_EQ(Coins(Sync("desk").device_becoming_master_data().objects().at("a").data()), 10);

    const auto waiting = Sync("phone");
    EXPECT_EQ(waiting.sync_status(), SyncResponse::OtherDeviceSyncing);
    EXPECT_EQ(waiting.other_device_syncing_data().active_sync_data().syncing_installation_id(), "desk");
    EXPECT_EQ(Put("phone", Object("a", 2, 11)).status(), PutResponse::SyncRequired);
    EXPECT_EQ(Complete("phone"), CompleteResponse::FailureNotSyncing);

    // Sequence 2 is above the stored 1, so desk's 20 coins replace the 10 and desk becomes master.
    EXPECT_EQ(Complete("desk", Object("a", 2, 20)), CompleteResponse::Success);
    EXPECT_EQ(Put("phone", Object("a", 3, 11)).sync_status().master_installation_id(), "desk");
    // Phone now takes over in turn and receives 20, which also shows that its refused put of 11
    // left no trace.
    EXPECT_EQ(Coins(Sync("phone").device_becoming_master_data().objects().at("a").data()), 20);
}

TEST_F(ServerSyncedStorage, AnotherAccountsDevicesNeitherLockNorChangeTheData) {
    // Bob's devices take the name of Ann's, and his objects her keys.
    const auto bob = [&](auto method, const std::string& text) { return _bob.Call(method, Text("{}", text)); };
    EXPECT_EQ(bob(Rpc::SyncedStorageSynchronize, "installation_id:'phone'").sync_status(),
              SyncResponse::DeviceBecomingMaster);
    EXPECT_EQ(bob(Rpc::SyncedStorageCompleteSync, "installation_id:'phone' " + Object("a", 5, 50)).status(),
              CompleteResponse::Success);
    EXPECT_EQ(bob(Rpc::SyncedStoragePutObjectsAtomic, "installation_id:'phone' " + Object("a", 6, 60)).status(),
              PutResponse::Success);
    // Bob's take-over by desk is left open on purpose: if locks were shared between accounts,
    // Ann's phone would no longer be master below.
    EXPECT_EQ(bob(Rpc::SyncedStorageSynchronize, "installation_id:'desk'").sync_status(),
              SyncResponse::DeviceBecomingMaster);

    EXPECT_EQ(Stored("a"), 10);
    EXPECT_EQ(Sync("phone").sync_status(), SyncResponse::AlreadyMaster);
    EXPECT_EQ(Put("phone", Object("a", 2, 11)).status(), PutResponse::Success);
    EXPECT_EQ(Stored("a"), 11);
}

TEST_F(ServerSyncedStorage, ANewDevicesDefaultDoesNotReplaceTheAccountsData) {
    Sync("desk");
    // The sync succeeds, yet sequence 1 is not above the stored 1, so the 10 coins stay and the 0
    // is dropped.
    EXPECT_EQ(Complete("desk", Object("a", 1, 0)), CompleteResponse::Success);
    EXPECT_EQ(Stored("a"), 10);
}

TEST_F(ServerSyncedStorage, AnAbandonedTakeOverLapsesAtItsDeadline) {
    Sync("desk");
    // Phone's sync serves only to learn the deadline. The clock is set to exactly that second, so
    // a take-over has lapsed at its deadline, not after it, and phone is master again without a
    // new sync.
    _server.SetNow(Sync("phone").other_device_syncing_data().active_sync_data().deadline_unix());
    EXPECT_EQ(Put("phone", Object("a", 2, 11)).status(), PutResponse::Success);
    // A late completion is refused even though its sequence 3 is higher than the stored 2.
    EXPECT_EQ(Complete("desk", Object("a", 3, 20)), CompleteResponse::FailureNotSyncing);
    EXPECT_EQ(Stored("a"), 11);
}

TEST_F(ServerSyncedStorage, AnOverrideWaitsUntilItsLatestTokenIsAcknowledged) {
    // Syncs anew at each call, so it returns the override and token that are current at that
    // moment.
    const auto pending = [&] { return Sync("phone").already_master_apply_overrides_data().server_overrides().at("a"); };
    const auto acknowledge = [&](const std::string& token) {
        return Complete("phone", fmt::format("override_tokens<key:'a' value:'{}'> {}", token, Object("a", 2, 99)));
    };
    _server.AddOverride(_ann.UserId, "a", R"({"coins": 99})");
    EXPECT_EQ(Put("phone", Object("a", 2, 11)).status(), PutResponse::SyncRequired);
    const auto first = pending();
    EXPECT_EQ(Complete("phone"), CompleteResponse::FailureOverrideTokenMismatch);

    // A second override of the same key changes the token, so the first one no longer counts. The
    // coins of the first stay in the pending data, although this one names only gems.
    _server.AddOverride(_ann.UserId, "a", R"({"gems": 1})");
    EXPECT_EQ(acknowledge(first.token()), CompleteResponse::FailureOverrideTokenMismatch);
    const auto second = pending();
    EXPECT_EQ(Coins(second.data()), 99);
    EXPECT_EQ(acknowledge(second.token()), CompleteResponse::Success);
    EXPECT_EQ(Sync("phone").sync_status(), SyncResponse::AlreadyMaster);
    EXPECT_EQ(Stored("a"), 99);
}

} // namespace
} // namespace Corvel::Server
