/*
 * Runs whole servers, in the test's process or in one of their own, and checks how they start,
 * refuse, recover, log and stop. The tests talk to a server as a game would, through BareClient,
 * and compare the status code, the reason or the stored data that comes back. Those about damage
 * fill a data folder through Community, spoil its files once that server is gone, and then start
 * or recover on the same folder. KilledWhileWriting and CommitCutter break off a server or its
 * database connection in mid-write, to compare what the game was told with what was kept.
 */
#include "server/BackendServer.h"
#include "server/ServerProcess.h"
#include "server/ServerTest.h"
#include "server/core/Backups.h"
#include "server/core/Files.h"
#include "server/core/Recovery.h"
#include "server/core/Settings.h"
#include "server/support/TestPostgres.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"
#include "wire/synced_storage.pb.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;

using ServerHosting = ServerTest;

TEST_F(ServerHosting, EveryKindOfMethodChecksItsCaller) {
    auto nobody = Visitor();
    // Without any credential the echo still answers, so it serves as a sign of life that needs no
    // key.
    nobody.Authorization.clear();
    EXPECT_EQ(nobody.Send(Rpc::Echo.Path, "").Code, Ok);
    // Signing in takes the server key and nothing else: no credential, a wrong key and even the
    // session of a player who is already signed in are refused alike.
    for (const auto& client : {nobody, BareClient(_server.Url(), "wrong key"), _ann}) {
        EXPECT_EQ(client.Send(Rpc::AuthenticateDevice.Path, "\x0a\x03\x0a\x01x").Code, Unauthenticated);
    }
    EXPECT_EQ(Visitor().Send(Rpc::AuthenticateDevice.Path, "\x0a\x03\x0a\x01x").Code, Ok);
    // The reverse also holds: the server key that opens the sign-in does not stand in for a
    // session.
    EXPECT_EQ(Visitor().Send(Rpc::GetFriends.Path, "").Code, Unauthenticated);
    // A signed-in caller gets past the check, so the answer here is about the method itself, which
    // the server does not offer.
    EXPECT_EQ(_ann.Send(Rpc::DeleteStorageObjects.Path, "").Code, Unimplemented);
}

TEST_F(ServerHosting, MalformedAndOversizedRequestsGetAnErrorAndHarmNobody) {
    // Three kinds of bad request have three codes: bytes that do not parse, a body of 5 MiB, which
    // is over the limit, and a message that parses but lacks the device's id.
    EXPECT_EQ(_ann.Send(Rpc::WriteStorageObjects.Path, "\x0a\x7f cut short").Code, Internal);
    EXPECT_EQ(_ann.Send(Rpc::WriteStorageObjects.Path, std::string(5 << 20, 'x')).Code, ResourceExhausted);
    EXPECT_EQ(Visitor().Send(Rpc::AuthenticateDevice.Path, "").Code, OutOfRange);
    // The same client, whose two bad requests came just before, is still served.
    EXPECT_EQ(_ann.Send(Rpc::GetFriends.Path, "").Code, Ok);
}

TEST_F(ServerHosting, ItRefusesAPortInUseBrokenSettingsAndPlainTextBeyondLoopback) {
    const auto folder = _server.DataFolder() / "second";
    // The port is what follows the last colon of the URL, so the colon after the scheme does not
    // matter.
    const int port = std::stoi(_server.Url().substr(_server.Url().rfind(':') + 1));
    const auto database = NewDatabase();
    // The fixture's own server holds this port while the second one tries to listen on it.
    EXPECT_THROW(BackendServer({.DataFolder = folder, .Port = port, .Database = database}).Listen(),
                 std::runtime_error);
    // This address listens on every network interface, and the options name no certificate, so the
    // traffic would leave the machine unencrypted.
    EXPECT_THROW(BackendServer({.DataFolder = folder, .Host = "0.0.0.0", .Database = database}).Listen(),
                 std::runtime_error);
    WritePrivateFile(folder / "server.conf", "server_key=key\ntoken_secret=short\n");
    // There is no call to Listen here: the constructor itself must reject a token secret that is
    // too short.
    EXPECT_THROW(BackendServer({.DataFolder = folder, .Database = database}), std::runtime_error);
}

/// Damage that a disk or a careless operator does to a server's data folder.
struct Damage {
    // Also names the data folder that the damage is done in, and is how the recovery test looks a
    // damage up.
    const char* Name;
    std::function<void(const std::filesystem::path& folder)> Do;
    // A part of the error message that the server must give when it refuses to start.
    const char* Said;
    // Whether a copy of the database is set aside: not when the file is empty or when the database
    // itself is unharmed.
    bool KeepsACopy;
};

void Overwrite(const std::filesystem::path& file, std::size_t at, std::size_t count) {
    // Opening for both reading and writing keeps the rest of the file; opening for writing alone
    // would cut it to nothing first.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(at));
    for (std::size_t index = 0; index < count; ++index) {
        // The low byte of the index changes the value at each step, 0xA5, 0xA4, 0xA7 and so on, so
        // the noise is no run of equal bytes. The pattern repeats after 256 bytes.
        stream.put(static_cast<char>(0xA5 ^ index));
    }
}

const std::vector<Damage>& Damages() {
    // Built once and kept for the whole run, so the recovery test may hold pointers to its
    // entries. The noisy page counts on pages of 4096 bytes: it starts at 4096 * 3 + 2048 = 14336
    // and runs to byte 16383, the second half of the fourth page.
    static const std::vector<Damage> damages{
        {"cut to nothing", [](const auto& folder) { std::filesystem::resize_file(folder / "server.db", 0); },
         "is empty", false},
        {"cut short",
         [](const auto& folder) {
             // Half of the pages are gone, while the header at the start still describes the whole
             // file.
             std::filesystem::resize_file(folder / "server.db", std::filesystem::file_size(folder / "server.db") / 2);
         },
         "is damaged", true},
        {"noisy header", [](const auto& folder) { Overwrite(folder / "server.db", 0, 64); }, "is damaged", true},
        {"one noisy page", [](const auto& folder) { Overwrite(folder / "server.db", 4096 * 3 + 2048, 2048); },
         "is damaged", true},
        {"settings deleted", [](const auto& folder) { std::filesystem::remove(folder / "server.conf"); },
         "server.conf is missing", false},
    };
    return damages;
}

/// A community of `players` who signed in with their devices, "device-0" on; returns their accounts. Every
/// `deleting`th of them deleted the account again.
std::vector<std::string> Community(const std::filesystem::path& folder, int players, int deleting = 0) {
    // Each reading of the clock moves it on, so that many new players from one address pass the bound on new
    // accounts from one network.
    std::int64_t now = std::time(nullptr);
    // The clock reads and changes a local variable by reference, so that variable is declared
    // first and outlives the server. The server itself ends when this function returns, which
    // leaves the files free to be damaged.
    BackendServer server({.DataFolder = folder, .Port = 0, .Clock = [&now] { return now += 61; }});
    server.Listen();
    std::vector<std::string> accounts;
    for (int index = 0; index < players; ++index) {
        BareClient client(server.Url(), server.ServerKey());
        client.SignIn(fmt::format("device-{}", index));
        // Kept for deleted accounts too, so that the place in the list is always the number in the
        // device's name.
        accounts.push_back(client.UserId);
        // With 10, the players 9, 19, 29 and so on delete their accounts, which makes 20 out of
        // 200. With 0 nobody does, and the first test keeps the remainder from dividing by zero.
        if (deleting > 0 && index % deleting == deleting - 1) {
            client.Call(Rpc::DeleteAccount);
        }
    }
    return accounts;
}

// Tells by the prefix alone, so it counts each copy whatever follows in its name.
std::size_t CopiesAside(const std::filesystem::path& folder) {
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        copies += entry.path().filename().string().starts_with("server.db.damaged-") ? 1 : 0;
    }
    return copies;
}

/// A server whose own files are damaged says what is wrong, keeps a copy aside and will not start on them, rather
/// than serve a community whose data is half gone or make keys that no game knows.
TEST(DamagedServerFiles, TheServerSaysWhatIsDamagedKeepsACopyAndDoesNotStart) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / fmt::format("corvel-damage-{}", getpid());
    for (const auto& damage : Damages()) {
        const auto folder = root / damage.Name;
        // Enough players that the database has rows and pages of its own to lose, since the
        // damages reach beyond its header.
        Community(folder, 15);
        damage.Do(folder);
        // Caught by hand, so that the message can be compared with what this damage should be
        // called. A server that starts reaches the line after it and fails the test.
        try {
            BackendServer refused({.DataFolder = folder, .Port = 0});
            ADD_FAILURE() << damage.Name << ": started";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(damage.Said)) << damage.Name;
        }
        EXPECT_EQ(CopiesAside(folder), damage.KeepsACopy ? 1u : 0u) << damage.Name;
        // Of the expected messages just the one about the missing settings begins with an s. In
        // that case the refusal must not have written a new server.conf, since that would hold new
        // keys.
        EXPECT_FALSE(std::filesystem::exists(folder / "server.conf") && damage.Said[0] == 's') << damage.Name;
    }
    std::filesystem::remove_all(root);
}

/// Takes what room the disk has left, in a file `fill`.
void FillDisk(const std::filesystem::path& disk) {
    std::ofstream fill(disk / "fill", std::ios::binary);
    // Smaller than the disk by far, so that little room is left when a block no longer fits.
    const std::string block(64 * 1024, '\0');
    // The flush sends each block to the file system at once. Without it a block could sit in the
    // stream's buffer, and the lack of room would show late or not at all. The loop ends when
    // either step fails.
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
}

/// A sound database on a full disk is not a damaged one: the server says that the disk is full, sets nothing aside,
/// and serves the same database once there is room.
TEST(DamagedServerFiles, AFullDiskIsSaidAsOneAndTheSameDatabaseServesOnceThereIsRoom) {
    const auto disk = std::filesystem::temp_directory_path() / fmt::format("corvel-full-disk-{}", getpid());
    std::filesystem::create_directories(disk);
    // A file system in memory of 8 MiB can be filled quickly and leaves the machine's real disk
    // alone. Mounting it needs a privilege that a common user lacks, so the test is then skipped
    // and its empty folder removed.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m") != 0) {
        std::filesystem::remove(disk);
        GTEST_SKIP() << "a small disk of its own needs the right to mount one";
    }
    const auto folder = disk / "server";
    // Made while there is room, so the database is sound before the disk fills up.
    const auto accounts = Community(folder, 3);
    FillDisk(disk);
    try {
        BackendServer refused({.DataFolder = folder, .Port = 0});
        ADD_FAILURE() << "started on a full disk";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("is full"));
    }
    // A copy would need room that is not there, and would call sound data damaged.
    EXPECT_EQ(CopiesAside(folder), 0u);

    // Removing the filler is all that is done before the next start: no recovery, no restored
    // file.
    std::filesystem::remove(disk / "fill");
    BackendServer server({.DataFolder = folder, .Port = 0});
    server.Listen();
    BareClient client(server.Url(), server.ServerKey());
    client.SignIn("device-1");
    // The device of the second player leads to the account it had before, so the data is the old
    // data and not a new database.
    EXPECT_EQ(client.UserId, accounts[1]);
    // Full while it serves, it takes no write, and asks the game to try again.
    FillDisk(disk);
    const Wire::CorvelLeaderboardSyncReq request = Text("instance_id:'party-1' score:5");
    // Sent as raw bytes, so that the code, the reason and the body of the refusal can all be
    // looked at.
    const auto refused = client.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString());
    EXPECT_EQ(refused.Code, StatusCode::Unavailable) << refused.Body;
    EXPECT_EQ(refused.Reason, "busy");
    std::filesystem::remove(disk / "fill");
    // The very same request goes through once there is room, without a restart of the server.
    EXPECT_EQ(client.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString()).Code, StatusCode::Ok);
    // The server still lives here and has its files open, so a plain unmount would be refused as
    // busy. Detaching takes the mount out of the tree at once and frees it when the last file is
    // closed; the folder below is then empty and can be removed.
    umount2(disk.c_str(), MNT_DETACH);
    std::filesystem::remove(disk);
}

/// On the operator's word, what can still be read of a damaged database becomes the database: the server says what
/// it lost, keeps the damaged file and starts on the new one, where the players it read sign in to their accounts.
TEST(DamagedServerFiles, RecoveryKeepsWhatCanBeReadAndSaysWhatWasLost) {
    const auto root = std::filesystem::temp_directory_path() / fmt::format("corvel-recovery-{}", getpid());
    constexpr int Players = 200;
    // Deleted accounts must not come back from what is left of their rows.
    constexpr int Deleting = 10;
    // 200 players less 200 / 10 = 20 deleted ones leaves 180 accounts that a recovery may bring
    // back.
    constexpr int Kept = Players - Players / Deleting;
    // The fewest accounts that each damage must leave. The noisy page is the root of the table of identities, whose
    // rows are read from the pages below it. Every row lies in the second half of the file, since the tables were made
    // before their rows, so a file cut to a quarter holds nothing to recover; one that keeps three quarters holds a
    // part.
    const auto cutTo = [](int quarters) {
        return [quarters](const std::filesystem::path& folder) {
            const auto file = folder / "server.db";
            // Multiplied before it is divided, since 3 / 4 in whole numbers is 0. A file of 400000
            // bytes is cut to 300000 by three quarters and to 100000 by one.
            std::filesystem::resize_file(file, std::filesystem::file_size(file) * quarters / 4);
        };
    };
    const Damage threeQuarters{"cut to three quarters", cutTo(3)};
    const Damage aQuarter{"cut to a quarter", cutTo(1)};
    // Each case is a damage, then the fewest and the most players who may find their old account
    // again. A name looked up here has to be in the list of damages, as the result of the search
    // is used unchecked. Three quarters of a file must lose someone, hence at most Kept - 1.
    const std::tuple<const Damage*, int, int> cases[] = {
        {&*std::ranges::find(Damages(), std::string_view("noisy header"), &Damage::Name), Kept, Kept},
        {&*std::ranges::find(Damages(), std::string_view("one noisy page"), &Damage::Name), Kept, Kept},
        {&threeQuarters, 20, Kept - 1},
        {&aQuarter, 0, 0},
    };
    for (const auto& [damage, least, most] : cases) {
        const auto* name = damage->Name;
        const auto folder = root / name;
        const auto accounts = Community(folder, Players, Deleting);
        damage->Do(folder);
        // A server has to refuse the folder first: recovery is a step that the operator takes, not
        // something a start does by itself.
        EXPECT_THROW(BackendServer({.DataFolder = folder}), std::runtime_error) << name;
        // Nothing can be read from this one, so recovery must give up, point to a backup and leave
        // the damaged file in place at its full size.
        if (most == 0) {
            const auto size = std::filesystem::file_size(folder / "server.db");
            EXPECT_THAT([&] { Recover(folder / "server.db"); },
                        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Restore it from a backup")));
            EXPECT_EQ(std::filesystem::file_size(folder / "server.db"), size) << "left as it was";
            continue;
        }

        const auto report = Recover(folder / "server.db");
        EXPECT_TRUE(std::filesystem::exists(report.Aside)) << name;
        const auto users = std::ranges::find(report.Tables, "users", &RecoveryReport::Table::Name);
        // The entry is read again at the end of the loop, so the test cannot go on without it.
        ASSERT_NE(users, report.Tables.end());
        const bool lost = std::ranges::any_of(report.Tables, &RecoveryReport::Table::Damaged);
        // The 64 bytes of noise hit the file's header and no table's rows, so there every table is
        // read whole. The other damages that get this far reach the pages of at least one table.
        EXPECT_EQ(lost, std::string_view(name) != "noisy header") << name << "\n" << report.Text();
        // The text for the operator speaks of a loss exactly when some table is marked as damaged.
        EXPECT_EQ(report.Text().find("could not be read") != std::string::npos, lost) << name;

        // The sign-ins below make new accounts for the players who were lost or deleted, so this
        // clock too must run fast enough to pass the bound on new accounts.
        std::int64_t now = std::time(nullptr);
        BackendServer server({.DataFolder = folder, .Clock = [&now] { return now += 61; }});
        server.Listen();
        int kept = 0;
        for (int index = 0; index < Players; ++index) {
            BareClient client(server.Url(), server.ServerKey());
            client.SignIn(fmt::format("device-{}", index));
            // A device whose account is gone still signs in, but to an account with another id.
            // Comparing with the old id therefore counts the players who were recovered, and a
            // deleted account that came back would push the count above Kept.
            kept += client.UserId == accounts[index] ? 1 : 0;
        }
        EXPECT_GE(kept, least) << name << "\n" << report.Text();
        EXPECT_LE(kept, most) << name;
        // Nobody can be found again beyond the rows copied from the table of users and the
        // accounts that recovery made anew.
        EXPECT_LE(kept, users->Copied + report.RemadeAccounts) << name;
    }
    // The recovered database is sound, so there is nothing more to do with it.
    const auto recovered = root / "noisy header";
    const auto copies = CopiesAside(recovered);
    // This database was recovered and then served 200 sign-ins. A second recovery must be refused,
    // and must not set aside one more copy on its way out.
    EXPECT_THAT([&] { Recover(recovered / "server.db"); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("is not damaged")));
    EXPECT_EQ(CopiesAside(recovered), copies);
    std::filesystem::remove_all(root);
}

/// Damage that the server meets while it serves is answered as what it is, so that the game can tell its player.
TEST_F(ServerHosting, DamageMetWhileServingIsAnsweredAsDataLoss) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "The damage is done to SQLite's own file.";
    }
    // The file now ends after its first page. Another process's write makes the server read the file again rather
    // than the pages that it holds.
    const auto file = _server.DataFolder() / "server.db";
    std::filesystem::resize_file(file, 4096);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The application id is kept in the file's header, on the one page that is left, so this write
    // succeeds although the rest of the file is gone.
    EXPECT_EQ(sqlite3_exec(other, "PRAGMA application_id = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const Wire::CorvelLeaderboardSyncReq request = Text("instance_id:'party-1' score:5");
    // The server was started on a sound file, so the damage first shows in the middle of this
    // call.
    const auto reply = _ann.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString());
    EXPECT_EQ(reply.Code, DataLoss) << reply.Body;
    EXPECT_THAT(reply.Body, testing::HasSubstr("data is damaged"));
}

/// A database that cannot be used for now, held by another process past the server's wait, is an outage and no fault
/// of the call: the game is told that the server is busy, and waits and tries again; then the call is served.
TEST_F(ServerHosting, ADatabaseOutageIsAnsweredAsABusyServer) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "Another process holds SQLite's own file.";
    }
    // A connection of its own counts as another user of the file, even within this process, so its
    // lock holds against the server.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock at once and keeps it until the rollback. Sending a score has to write,
    // so the call cannot finish meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Wire::CorvelLeaderboardSyncReq request = Text("instance_id:'party-1' score:5");
    const auto reply = _ann.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString());
    EXPECT_EQ(reply.Code, StatusCode::Unavailable) << reply.Body;
    EXPECT_EQ(reply.Reason, "busy");
    // The game is also told how long to wait, so that it need not guess.
    EXPECT_FALSE(reply.RetryAfter.empty());
    // Gives the lock back without having changed anything. The same request then succeeds, which
    // shows that the server recovers by itself.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(_ann.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString()).Code, StatusCode::Ok);
}

/// Copies taken while the server writes are whole, only the newest are kept, nobody else can read them, and a server
/// started on one knows every account that it holds.
TEST_F(ServerHosting, BackupsTakenWhileServingRestoreEveryAccount) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "The server backs up its own SQLite file; a community in PostgreSQL is backed up by pg_dump.";
    }
    // Shared with the writing thread, and atomic for that reason: this one is its signal to stop,
    // the next counts the scores that it has begun to send.
    std::atomic<bool> writing = true;
    std::atomic<int> scores = 0;
    std::thread writer([&] {
        while (writing) {
            // Each score is higher than the last, so each call has something new to write.
            _bob.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1' score:{}", ++scores));
        }
    });
    // The copies are taken by hand below. Of the three, two may stay.
    Backups copies(_server.DataFolder() / "server.db", _server.DataFolder() / "copies", {.Hours = 0, .Kept = 2});
    std::vector<std::filesystem::path> taken;
    for (int index = 0; index < 3; ++index) {
        const int before = scores;
        // Waits until five more scores have been started, from 12 to 17 for instance, so that each
        // copy is taken amid writes and differs from the one before.
        while (scores < before + 5) {
            std::this_thread::yield();
        }
        taken.push_back(copies.TakeNow());
    }
    writing = false;
    // The thread uses the client of bob, so it must have ended before that player's data is read
    // below.
    writer.join();
    // The first of the three is gone, and the other two are listed from the oldest to the newest.
    EXPECT_EQ(copies.List(), std::vector(taken.begin() + 1, taken.end()));
    // The file can be read and written by its owner alone, and its folder can be entered by nobody
    // else, since a copy holds all that the database does.
    EXPECT_EQ(std::filesystem::status(taken.back()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::status(taken.back().parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open(taken.back().c_str(), &copy), SQLITE_OK);
    std::string check;
    // SQLite calls the function once for each row of the result. A sound database gives the single
    // row ok, while a damaged one gives a row for each problem, and those would all end up in the
    // text and fail the comparison.
    sqlite3_exec(
        copy, "PRAGMA integrity_check",
        [](void* text, int, char** values, char**) {
            *static_cast<std::string*>(text) += values[0];
            return 0;
        },
        &check, nullptr);
    sqlite3_close(copy);
    EXPECT_EQ(check, "ok");
    // The copy has to be complete in one file. If a write-ahead log belonged to it, an operator
    // who moved the database alone would leave the newest writes behind.
    EXPECT_FALSE(std::filesystem::exists(taken.back().string() + "-wal"));

    const auto restored = _server.DataFolder() / "restored";
    CreatePrivateFolder(restored);
    // A server refuses a database whose settings are missing, and clients need the key in them, so
    // the settings travel along with the copy.
    std::filesystem::copy_file(_server.DataFolder() / "server.conf", restored / "server.conf");
    std::filesystem::copy_file(taken.back(), restored / "server.db");
    BackendServer server({.DataFolder = restored});
    server.Listen();
    for (const auto* player : {&_ann, &_bob}) {
        BareClient again(server.Url(), server.ServerKey());
        again.SignIn(player == &_ann ? "device-of-ann" : "device-of-bob");
        // The same device has to reach the same account id; a new id would mean that the copy did
        // not know the player.
        EXPECT_EQ(again.UserId, player->UserId);
    }
}

// The certificate is made with the openssl command and signed by itself, so the client is handed
// that same file as the one to trust.
TEST_F(ServerHosting, ItServesOverTlsAndTrustsNoPlatformCredentialItCannotCheck) {
    const auto folder = _server.DataFolder();
    const auto command = fmt::format("cd '{}' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes "
                                     "-subj /CN=localhost -keyout key.pem -out cert.pem 2>/dev/null",
                                     folder.string());
    // The shell's result is 0 when both the folder change and openssl succeeded. Without the two
    // files nothing below could work.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The host has the name that the certificate was made out to, as a client compares the two.
    BackendServer server({.DataFolder = folder / "second",
                          .Host = "localhost",
                          .Port = 0,
                          .TlsCertificate = folder / "cert.pem",
                          .TlsKey = folder / "key.pem",
                          .Database = NewDatabase()});
    server.Listen();
    ASSERT_THAT(server.Url(), testing::StartsWith("https://"));
    BareClient client(server.Url(), server.ServerKey(), ReadWholeFile(folder / "cert.pem"));
    // These options set up nothing for Google, so the server cannot check such a code. It must say
    // so rather than accept the code or call the player's credential wrong.
    EXPECT_EQ(client.Send(Rpc::AuthenticateGoogleWithCode.Path, "\x0a\x07valid:x").Code, FailedPrecondition);
}

// No certificate is given here, only a public host that differs from the address listened on, and
// the server still has to serve over TLS.
TEST_F(ServerHosting, ItMakesItsOwnCertificateOnceAndNamesTheHostThatPlayersReach) {
    const auto folder = _server.DataFolder() / "own";
    const auto database = NewDatabase();
    std::string fingerprint;
    {
        BackendServer server(
            {.DataFolder = folder, .Host = "127.0.0.2", .PublicHost = "play.example", .Database = database});
        server.Listen();
        fingerprint = server.Fingerprint();
        // Players are shown the public name, with the port that the server really got.
        EXPECT_EQ(server.Url(), fmt::format("https://play.example:{}", server.Port()));
        EXPECT_THAT(server.RoomsAddress(), testing::StartsWith("play.example:"));
        EXPECT_THAT(server.JoinLink(), testing::HasSubstr(fmt::format("address=play.example:{}&", server.Port())));
        // The link carries the fingerprint, so a game that follows it can recognise a certificate
        // that no authority has signed.
        EXPECT_THAT(server.JoinLink(), testing::EndsWith("&pin=" + fingerprint));
        // The public name is made up and leads nowhere, so the client uses the address that the
        // server listens on.
        BareClient client(fmt::format("https://127.0.0.2:{}", server.Port()), server.ServerKey());
        EXPECT_EQ(client.Send(Rpc::AuthenticateDevice.Path, "\x0a\x03\x0a\x01x").Code, Ok);
    }
    // The private key may be read by its owner alone; whoever has it can pose as this server.
    const auto key = std::filesystem::status(folder / "tls" / "key.pem").permissions();
    EXPECT_EQ(key & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Started without a host or a public host, it still serves over TLS, because the certificate
    // from the first start lies in the data folder. Games that kept its fingerprint can go on.
    BackendServer again({.DataFolder = folder, .Database = database});
    again.Listen();
    EXPECT_EQ(again.Fingerprint(), fingerprint) << "kept across starts";
    EXPECT_THAT(again.Url(), testing::StartsWith("https://127.0.0.1:"));
}

TEST_F(ServerHosting, TheUpdateCheckFollowsTheVersionsThatTheOperatorSets) {
    // Appended, so that the keys already in the file stay valid. The stream is a temporary object
    // and closes at the end of the statement, which puts the lines on disk before the restart.
    std::ofstream(_server.DataFolder() / "server.conf", std::ios::app)
        << "min_version=2.0\nrecommended_version=2.3.1\nupdate_url=https://example.org/get\n";
    // The settings are read at a start, so the running server would not notice the new lines.
    _server.Stop();
    _server.Start();
    // Both bounds belong to the better side: 2.0 is not forced and 2.3.1 is told nothing. The
    // parts compare as numbers, so 10.0 is newer than 2.3.1, although it would come first as text.
    const std::pair<const char*, Wire::UpdateCheckAction> cases[] = {
        {"1.9.9", Wire::UpdateCheckForce}, {"2.0", Wire::UpdateCheckRecommend}, {"2.3.0", Wire::UpdateCheckRecommend},
        {"2.3.1", Wire::UpdateCheckNone},  {"10.0", Wire::UpdateCheckNone},
    };
    for (const auto& [version, action] : cases) {
        const auto answer = Visitor().Call(Rpc::UpdateCheck, Text("current_version:'{}'", version));
        EXPECT_EQ(answer.action(), action) << version;
        // The page is named just when there is something to do there.
        EXPECT_EQ(answer.update_url(), action == Wire::UpdateCheckNone ? "" : "https://example.org/get") << version;
    }
}

// A game that is told to update and given no page has a button that does nothing; the operator hears of it at the
// start.
TEST(UpdateSettings, AVersionToUpdateFromWithoutAWebPageIsToldToTheOperator) {
    struct Case {
        // Lines added to otherwise complete settings.
        const char* Lines;
        // A part of the note that they must cause, or empty where no note is due.
        const char* Said;
    };
    const Case cases[] = {
        {"", ""},
        {"update_url=https://example.org/get\n", ""},
        {"min_version=2.0\nupdate_url=https://example.org/get\n", ""},
        {"recommended_version=2.3\nupdate_url=http://192.168.1.20/corvel\n", ""},
        {"min_version=2.0\n", "server.conf sets min_version with no update_url:"},
        {"recommended_version=2.3\n", "server.conf sets recommended_version with no update_url:"},
        {"min_version=2.0\nrecommended_version=2.3\n", "sets min_version and recommended_version with no update_url"},
        {"min_version=2.0\nupdate_url=file:///home/ann/corvel.deb\n", "with an update_url that is no web page"},
    };
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("corvel-update-note-{}", getpid());
    std::filesystem::create_directories(folder);
    for (const auto& [lines, said] : cases) {
        // The braces are filled by position: one text of 32 letters serves as both secrets, long
        // enough to be accepted, and the lines of the case come last.
        WritePrivateFile(folder / "server.conf", fmt::format("server_key=key\ntoken_secret={0}\ndigest_secret={0}\n{1}",
                                                             std::string(32, 'x'), lines));
        const std::string note = Settings::Load(folder / "server.conf").UpdateNote();
        // Every text contains the empty one, so a search for it would pass whatever the note said.
        // Silence has to be compared exactly.
        if (std::string_view(said).empty()) {
            EXPECT_EQ(note, "") << lines;
        } else {
            EXPECT_THAT(note, testing::HasSubstr(said)) << lines;
            EXPECT_THAT(note, testing::HasSubstr("Set update_url to the update's web page")) << lines;
        }
    }
    std::filesystem::remove_all(folder);
}

// Goes through a server process of its own, so that what is read is the log as an operator finds
// it.
TEST_F(ServerHosting, ItsLogSaysOnceThatAVersionToUpdateFromHasNoPage) {
    const auto data = _server.DataFolder() / "too-old";
    const auto log = _server.DataFolder() / "too-old.log";
    const auto database = NewDatabase();
    {
        // The first run is there to create the data folder with its server.conf. It gets no log
        // file, so nothing from it can be counted below.
        const ServerProcess first(data, database);
    }
    // Added to the file that the server wrote, whose keys the second start still needs.
    std::ofstream(data / "server.conf", std::ios::app) << "min_version=9.0.0\n";
    {
        // The process ends with the block, so the log is read after its last line was written.
        const ServerProcess again(data, database, log);
    }
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::string said = "server.conf sets min_version with no update_url";
    EXPECT_THAT(text, testing::HasSubstr(said));
    // Found at the same place from the front and from the back, so it occurs once. The check
    // before this one matters: a text that is missing altogether would give equal results too.
    EXPECT_EQ(text.find(said), text.rfind(said)) << "once";
}

TEST_F(ServerHosting, ItsLogHoldsItsFaultsAndNotWhatItRefusedItsCallers) {
    const auto log = _server.DataFolder() / "server.log";
    {
        const ServerProcess process(_server.DataFolder() / "logged", NewDatabase(), log);
        BareClient ann(process.Url, process.Key);
        ann.SignIn("device-of-ann");
        BareClient bob(process.Url, process.Key);
        bob.SignIn("device-of-bob");
        // The device belongs to bob by now, so ann may not take it over. This and the next two
        // refusals are the caller's doing.
        EXPECT_EQ(ann.Try(Rpc::LinkDevice, Text("id:'device-of-bob'")), AlreadyExists);
        EXPECT_EQ(BareClient(process.Url, process.Key).Try(Rpc::GetFriends), Unauthenticated);
        EXPECT_EQ(BareClient(process.Url, "not-the-key").Try(Rpc::AuthenticateDevice, Text("account<id:'x'>")),
                  Unauthenticated);
        // Answered as an internal error, and unlike the refusals above it leaves a line in the
        // log.
        EXPECT_EQ(ann.Send(Rpc::WriteStorageObjects.Path, "\x0a\x7f cut short").Code, Internal);
    }
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_THAT(text, testing::HasSubstr("The request is malformed."));
    // Each of these three would be the trace of one refusal above: the device of someone else, the
    // missing session and the wrong key.
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("another account")));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("The session is missing")));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("server key")));
}

/// An attached server lives as long as its input: one whose input has already ended stops at once, cleanly.
TEST_F(ServerHosting, AnAttachedServerEndsWithItsInputEvenWhenItEndsAtOnce) {
    // The server's program is expected beside the test's own, wherever the build put them.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("corvel-server");
    const auto folder = _server.DataFolder() / "attached";
    const auto database = NewDatabase();
    // The end of the input may be noticed at a different point of the start each time, so one good
    // run would say little. The runs share a folder: the first creates the data, the later ones
    // start on it.
    for (int run = 0; run < 5; ++run) {
        std::vector<const char*> arguments{program.c_str(), "--data", folder.c_str(), "--port", "0", "--attached"};
        // An empty text means that the community is kept in the folder's own file, so no database
        // is named.
        if (!database.empty()) {
            arguments.insert(arguments.end(), {"--database", database.c_str()});
        }
        // The list of arguments has to end with a null pointer, which is how the system finds its
        // length.
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Reading from this device reports the end of the input at once, so the server's input is
        // over before its first read.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t id = 0;
        ASSERT_EQ(posix_spawn(&id, program.c_str(), &actions, nullptr, const_cast<char**>(arguments.data()), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        int status = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool ended = false;
        // This form of waitpid returns 0 at once while the process runs and its id once it has
        // ended. The assignment comes first, so an end that is seen right at the deadline still
        // counts.
        while (!(ended = waitpid(id, &status, WNOHANG) == id) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(id, SIGKILL);
            // The killed process must still be waited for, or it would remain in the process table
            // until the tests end.
            waitpid(id, &status, 0);
            ADD_FAILURE() << "the server was still running 10 s after its input ended (run " << run << ")";
        } else {
            // A crash ends the process by a signal, which the first half rules out; the second
            // half asks for a clean exit code.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ", status " << status;
        }
    }
}

/// Writes two objects together, again and again, while the server is killed; then reads both back from a new server on
/// the same data.
class KilledWhileWriting : public ServerHosting {
protected:
    struct Store {
        // Runs once, after signing in and before the first write.
        std::function<void(const BareClient&)> Prepare;
        // Stores the number in both objects with a single request, and returns true just when the
        // server has acknowledged it.
        std::function<bool(const BareClient&, int)> Write;
        // Returns the numbers found in the two objects, which differ if a write was torn, and lie
        // below what was acknowledged if one was lost.
        std::function<std::pair<int, int>(const BareClient&)> Read;
    };

    void Check(const Store& store) {
        const auto folder = _server.DataFolder() / "second";
        const auto database = NewDatabase();
        // Highest number that the server has confirmed. The writing thread raises it and the test
        // reads it, so it is atomic and outlives the block with the thread.
        std::atomic<int> acknowledged = 0;
        {
            ServerProcess process(folder, database);
            BareClient client(process.Url, process.Key);
            client.SignIn("device");
            store.Prepare(client);
            // Both objects exist from here on, so a reading that lacks one means a loss and not an
            // early kill.
            ASSERT_TRUE(store.Write(client, 0));
            std::jthread writer([&] {
                // The count goes up after the answer, so the number on its way is one ahead of it.
                // The first write to fail, which the kill brings about, ends the loop and lets the
                // thread be joined at the end of the block.
                while (store.Write(client, acknowledged + 1)) {
                    ++acknowledged;
                }
            });
            // Time for a good many writes, so that the kill is likely to fall into the middle of
            // one.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            process.Kill();
        }

        const ServerProcess process(folder, database);
        // With a PostgreSQL database named, no SQLite file may appear in the folder, or the test
        // would be checking the wrong store.
        EXPECT_EQ(std::filesystem::exists(folder / "server.db"), database.empty()) << "kept where the test says";
        BareClient client(process.Url, process.Key);
        client.SignIn("device");
        const auto [first, second] = store.Read(client);
        // With nothing acknowledged the comparison after it would prove nothing.
        EXPECT_GT(acknowledged, 0);
        // Not an equality: with 41 acknowledged, 42 may have been stored just before the kill cut
        // off its answer. Anything below 41 is a loss.
        EXPECT_GE(first, acknowledged);
        EXPECT_EQ(first, second);
    }
};

TEST_F(KilledWhileWriting, VersionedStorageLosesNothingAcknowledgedAndTearsNothing) {
    Check({
        .Prepare = [](const BareClient&) {},
        .Write =
            [](const BareClient& client, int value) {
                // The same number goes into both objects of one request, so that half a write
                // shows as two different numbers.
                const Text pair(
                    "objects<collection:'c' key:'a' value:'{0}'> objects<collection:'c' key:'b' value:'{0}'>", value);
                return client.Try(Rpc::WriteStorageObjects, pair) == Ok;
            },
        .Read =
            [](const BareClient& client) {
                const Text both(
                    "object_ids<collection:'c' key:'a' user_id:'{0}'> object_ids<collection:'c' key:'b' user_id:'{0}'>",
                    client.UserId);
                const auto stored = client.Call(Rpc::ReadStorageObjects, both).objects();
                EXPECT_EQ(stored.size(), 2);
                // If an object is missing, the two values differ and both lie below zero, so the
                // checks for a loss and for a torn write fail together.
                return stored.size() == 2 ? std::pair(std::stoi(stored[0].value()), std::stoi(stored[1].value()))
                                          : std::pair(-1, -2);
            },
    });
}

TEST_F(KilledWhileWriting, SynchronisedStorageLosesNothingAcknowledgedAndTearsNothing) {
    Check({
        .Prepare =
            [](const BareClient& client) {
                // The installation goes through a full synchronisation before its first write.
                client.Call(Rpc::SyncedStorageSynchronize, Text("installation_id:'phone'"));
                client.Call(Rpc::SyncedStorageCompleteSync, Text("installation_id:'phone'"));
            },
        .Write =
            [](const BareClient& client, int value) {
                // The sequence is one more than the number stored, so it starts at 1 and rises
                // with each write of both objects.
                const Text pair("installation_id:'phone' "
                                "objects<key:'a' sequence:{0} data<fields<key:'n' value<number_value:{1}>>>> "
                                "objects<key:'b' sequence:{0} data<fields<key:'n' value<number_value:{1}>>>>",
                                value + 1, value);
                Wire::SyncedStoragePutObjectsAtomicResp answer;
                // An answer can arrive with the code Ok and still report in its own status that
                // nothing was written. The body is therefore read too, and anything but success
                // counts as not acknowledged.
                const auto reply =
                    client.Send(Rpc::SyncedStoragePutObjectsAtomic.Path,
                                static_cast<Wire::SyncedStoragePutObjectsAtomicReq>(pair).SerializeAsString());
                return reply.Code == Ok && answer.ParseFromString(reply.Body) &&
                       answer.status() == Wire::SyncedStoragePutObjectsAtomicResp::Success;
            },
        .Read =
            [](const BareClient& client) {
                const auto stored = client.Call(Rpc::SyncedStorageGetObjects, Text("keys:'a' keys:'b'")).objects();
                // The map may not be asked for a key that it lacks, so that is tested first. A
                // missing object becomes -1, which is below any acknowledged number and fails the
                // check for a loss, even when both are missing.
                const auto number = [&](const char* key) {
                    return stored.contains(key)
                               ? static_cast<int>(stored.at(key).data().fields().at("n").number_value())
                               : -1;
                };
                return std::pair(number("a"), number("b"));
            },
    });
}

/// Stands between a server and its PostgreSQL database, and once told to, lets the next COMMIT through and ends that
/// connection as soon as the database answers it, before the answer gets back: the server cannot tell whether its
/// write landed, which it did.
class CommitCutter {
public:
    explicit CommitCutter(int databasePort) : _databasePort(databasePort) {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system choose a free one, which getsockname reads back below. The socket
        // is bound to the loopback address, so no other machine can reach it.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof(address);
        EXPECT_EQ(bind(_listener, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(_listener, 64), 0);
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, since the thread uses the listening socket and runs beside the test from
        // here on.
        _accepting = std::jthread([this](const std::stop_token& stop) { Accept(stop); });
    }
    // The threads hold a pointer to this object, so it must stay where it is and be one.
    CommitCutter(const CommitCutter&) = delete;
    CommitCutter& operator=(const CommitCutter&) = delete;
    ~CommitCutter() {
        // Assigning an empty thread asks the old one to stop and joins it. After that nobody adds
        // to the pipes, so they can be stopped and joined in turn by clearing them, and the socket
        // is closed when no thread uses it any more.
        _accepting = {};
        _pipes.clear();
        close(_listener);
    }

    int Port() const { return _port; }
    // Takes effect on whichever connection sends the next COMMIT, and holds for that one alone.
    void CutNextCommit() { _armed = true; }

private:
    void Accept(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd waiting{.fd = _listener, .events = POLLIN};
            // Waits at most 50 ms at a time, so that a request to stop is noticed soon even when
            // nobody connects.
            if (poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = accept(_listener, nullptr, nullptr);
            const int database = socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address{.sin_family = AF_INET,
                                      .sin_port = htons(static_cast<uint16_t>(_databasePort)),
                                      .sin_addr = {htonl(INADDR_LOOPBACK)}};
            // If either side fails, both are closed, and the server finds its connection ended as
            // it would with a database that is down.
            if (client < 0 || connect(database, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                close(client);
                close(database);
                continue;
            }
            // Each connection gets a thread of its own, which owns both sockets from here and
            // closes them. The list is touched by this thread alone until the destructor has
            // joined it.
            _pipes.emplace_back(
                [this, client, database](const std::stop_token& stopped) { Pipe(stopped, client, database); });
        }
    }

    void Pipe(const std::stop_token& stop, int client, int database) {
        std::array<char, 64 * 1024> bytes{};
        bool cutting = false;
        while (!stop.stop_requested()) {
            // Both directions are watched by one thread, so the passing on of a COMMIT and the
            // dropping of its answer need no lock between them.
            std::array<pollfd, 2> ends{{{.fd = client, .events = POLLIN}, {.fd = database, .events = POLLIN}}};
            if (poll(ends.data(), ends.size(), 50) <= 0) {
                continue;
            }
            // Any event counts, a hang-up or an error too: the read then returns 0 or less and the
            // pipe ends.
            if (ends[0].revents != 0) {
                const ssize_t got = recv(client, bytes.data(), bytes.size(), 0);
                if (got <= 0) {
                    break;
                }
                // A simple query: 'Q', its length in four bytes, then the text.
                const std::string_view sent(bytes.data(), static_cast<size_t>(got));
                // The length of 7 is given because the text ends with a zero byte that belongs to
                // the search; without it the text would stop before that byte.
                const size_t commit = sent.find(std::string_view("COMMIT\0", 7));
                // The letter stands five bytes before the text, so a message at the start of the
                // buffer has COMMIT at index 5. This keeps out the word where it occurs inside
                // other data. The exchange comes last, so that just a real COMMIT uses up the
                // request, and a single connection gets it.
                if (commit != std::string_view::npos && commit >= 5 && sent[commit - 5] == 'Q' &&
                    _armed.exchange(false)) {
                    cutting = true;
                }
                // The COMMIT is passed on even when it is the one to be cut, so the database does
                // carry it out. The flag makes a closed peer an error of the call rather than a
                // signal that would end the tests.
                send(database, bytes.data(), static_cast<size_t>(got), MSG_NOSIGNAL);
            }
            if (ends[1].revents != 0) {
                const ssize_t got = recv(database, bytes.data(), bytes.size(), 0);
                // The database has answered the COMMIT, so the write has landed. Leaving here
                // drops that answer, and closing the socket is all that the server sees.
                if (got <= 0 || cutting) {
                    break;
                }
                send(client, bytes.data(), static_cast<size_t>(got), MSG_NOSIGNAL);
            }
        }
        close(client);
        close(database);
    }

    int _databasePort;
    int _listener = -1;
    int _port = 0;
    // Set by the test's thread and taken back by the thread of a pipe, hence atomic.
    std::atomic<bool> _armed = false;
    std::vector<std::jthread> _pipes;
    std::jthread _accepting;
};

/// The connection to PostgreSQL is lost while the database commits a submission: the game is told that the server is
/// busy, though the score landed. The next answer names that submission as taken in, and a copy of it sent again
/// changes nothing, so the game counts its trophies once.
TEST_F(ServerHosting, ASubmissionWhoseCommitWasCutOffIsNamedInTheNextAnswerAndCountsOnce) {
    std::string whyNot;
    // A cluster is asked for just when the tests run on PostgreSQL. If it cannot be had, the
    // reason joins the message of the skipped test.
    auto* cluster = TestPostgres::IsChosen() ? TestPostgres::Shared(whyNot) : nullptr;
    if (cluster == nullptr) {
        GTEST_SKIP() << "SQLite commits inside the server's own process, where no network can cut it off. " << whyNot;
    }
    std::string database = cluster->NewDatabase();
    // The port lies between the last colon and the slash after it: 5432 in an address that ends in
    // :5432/name.
    const size_t portAt = database.rfind(':') + 1;
    const size_t portEnd = database.find('/', portAt);
    CommitCutter cutter(std::stoi(database.substr(portAt, portEnd - portAt)));
    // From here on the address leads through the cutter, which itself connects to the real port.
    // The cutter is declared before the server and so outlives it.
    database.replace(portAt, portEnd - portAt, std::to_string(cutter.Port()));
    const auto folder = _server.DataFolder() / "cut";
    CreatePrivateFolder(folder);
    BackendServer server({.DataFolder = folder, .Port = 0, .Database = database});
    server.Listen();
    BareClient client(server.Url(), server.ServerKey());
    client.SignIn("device-of-ann");

    const auto submit = [&](int score, const std::string& id) {
        const Wire::CorvelLeaderboardSyncReq request =
            Text("instance_id:'party-1' score:{} submission_id:'{}'", score, id);
        return client.Send(Rpc::CorvelLeaderboardSync.Path, request.SerializeAsString());
    };
    // The server's own writes beside the call may commit first: tries until a submission's commit is the one cut.
    std::string cut;
    int score = 0;
    for (int attempt = 0; attempt < 5 && cut.empty(); ++attempt) {
        // Each attempt sends a higher score than the one before. If earlier ones landed uncut, the
        // one that is cut is still the highest, and the points can be compared with it.
        score = 9 + attempt;
        // Armed anew each time, since a commit other than the submission's may have used up the
        // last request.
        cutter.CutNextCommit();
        const auto reply = submit(score, fmt::format("submission-{}", attempt));
        // An attempt that is answered normally was not the one cut, so the loop goes on; the id of
        // the one refused is kept and ends the loop.
        if (reply.Code == Unavailable) {
            EXPECT_EQ(reply.Reason, "busy");
            cut = fmt::format("submission-{}", attempt);
        }
    }
    ASSERT_FALSE(cut.empty()) << "no submission's commit was cut off";

    // Sends no score and no id, so whatever it reports was stored earlier, by the call that the
    // game was told had failed.
    const auto read = client.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1'"));
    EXPECT_EQ(read.counted_submission_id(), cut) << "it landed, and the answer says so";
    EXPECT_EQ(read.instance_data().leaderboards().global().player().points(), score);
    // The game does what it was told to do, and sends the same score with the same id once more.
    const auto again = submit(score, cut);
    EXPECT_EQ(again.Code, Ok) << again.Body;
    Wire::CorvelLeaderboardSyncResp answer;
    ASSERT_TRUE(answer.ParseFromString(again.Body));
    // Accepted and named again, while the points stay as they were: the id marks it as known, so a
    // game may repeat a submission whose answer it never got.
    EXPECT_EQ(answer.counted_submission_id(), cut);
    EXPECT_EQ(answer.instance_data().leaderboards().global().player().points(), score) << "counted once";
}

} // namespace
} // namespace Corvel::Server
