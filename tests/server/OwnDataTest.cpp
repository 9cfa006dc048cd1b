#include "server/BackendServer.h"
#include "server/ServerTest.h"
#include "server/core/Backups.h"
#include "server/core/Files.h"
#include "server/core/Recovery.h"
#include "server/core/Schema.h"
#include "server/core/Status.h"
#include "server/support/TestPostgres.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace Corvel::Server {
namespace {

using testing::HasSubstr;

/// What the server keeps of its own beside its players' data: the database, its backups, server.conf's secrets.
class OwnData : public ServerTest {
protected:
    std::filesystem::path Database() const { return _server.DataFolder() / "server.db"; }
    std::filesystem::path Conf() const { return _server.DataFolder() / "server.conf"; }

    /// The layout of the file, as a server of that layout would have left it: the layout before this one has not yet
    /// the columns that this one adds.
    void SetLayout(int layout) const {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(Database().c_str(), &database), SQLITE_OK);
        // Undoes what the layouts after it added.
        if (layout <= SchemaVersion - 1) {
            for (const auto* column : {"played_since", "regular_since"}) {
                const auto drop = fmt::format("ALTER TABLE users DROP COLUMN {}", column);
                EXPECT_EQ(sqlite3_exec(database, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
        }
        if (layout <= SchemaVersion - 2) {
            EXPECT_EQ(sqlite3_exec(database, "DROP INDEX users_by_site; ALTER TABLE users DROP COLUMN site", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
        }
        if (layout <= SchemaVersion - 3) {
            for (const auto* column : {"days_played", "played_day"}) {
                const auto drop = fmt::format("ALTER TABLE users DROP COLUMN {}", column);
                EXPECT_EQ(sqlite3_exec(database, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            }
        }
        const auto sql = "PRAGMA user_version = " + std::to_string(layout);
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }

    /// What the server says as it refuses to start.
    std::string Refusal() {
        try {
            _server.Start();
        } catch (const DamagedData& refusal) {
            return refusal.what();
        }
        ADD_FAILURE() << "it started";
        _server.Stop();
        return {};
    }
};

TEST_F(OwnData, AMissingDatabaseBesideItsBackupsIsRefusedAndComesBackFromTheLatestSoundOne) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A community on PostgreSQL keeps no database file of its own.";
    }
    _server.Stop();
    const auto sound = Backups(Database(), Backups::FolderOf(Database()), {}).TakeNow();
    // A newer copy that a full disk cut short.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto cut = Backups::FolderOf(Database()) / "server-29990101-000000.db";
    std::ofstream(cut) << "SQLite format 3";
    std::filesystem::remove(Database());

    const auto said = Refusal();
    EXPECT_THAT(said, HasSubstr("server.db is missing"));
    EXPECT_THAT(said, HasSubstr(cut.filename().string()));
    EXPECT_THAT(said, HasSubstr("--recover"));
    EXPECT_FALSE(std::filesystem::exists(Database())) << "and makes no new, empty one";

    const auto report = Recover(Database());
    EXPECT_EQ(report.Restored, sound);
    EXPECT_EQ(report.DamagedCopies, std::vector{cut});
    EXPECT_THAT(report.Text(), HasSubstr(sound.filename().string()));
    _server.Start();
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    EXPECT_EQ(SignIn("device-of-bob").UserId, _bob.UserId);

    // With no copy at all there is nothing to recover, and beside the settings of a community the server starts a new,
    // empty one only when the host asks for it.
    _server.Stop();
    std::filesystem::remove_all(Backups::FolderOf(Database()));
    std::filesystem::remove(Database());
    EXPECT_THAT([&] { Recover(Database()); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("holds no backup of it")));
    const auto conf = ReadWholeFile(Conf());
    const auto refused = Refusal();
    EXPECT_THAT(refused, HasSubstr("server.db is missing"));
    EXPECT_THAT(refused, HasSubstr("--new-community"));
    EXPECT_FALSE(std::filesystem::exists(Database()));
    EXPECT_EQ(ReadWholeFile(Conf()), conf);
    BackendServer({.DataFolder = _server.DataFolder(), .NewCommunity = true});
    EXPECT_TRUE(std::filesystem::exists(Database()));
    _server.Start();
    EXPECT_NE(SignIn("device-of-ann").UserId, _ann.UserId) << "a new community";
}

/// A server.conf that a first start wrote, or one written by hand for it, is no community's until a database is made
/// beside it.
TEST_F(OwnData, ANewFolderOrSettingsWrittenForTheFirstStartStartANewCommunity) {
    const auto folder = _server.DataFolder() / "first";
    BackendServer({.DataFolder = folder});
    EXPECT_TRUE(std::filesystem::exists(folder / "server.conf"));
    const auto written = _server.DataFolder() / "written";
    CreatePrivateFolder(written);
    WritePrivateFile(written / "server.conf", "server_key=key\ntoken_secret=" + std::string(32, 's') + "\n");
    BackendServer({.DataFolder = written});
    EXPECT_THAT(ReadWholeFile(written / "server.conf"), HasSubstr("digest_secret="));
    // Their databases gone, both are communities' now.
    for (const auto& each : {folder, written}) {
        std::filesystem::remove(each / "server.db");
        EXPECT_THROW(BackendServer({.DataFolder = each}), DamagedData) << each;
    }
}

TEST_F(OwnData, ADigestSecretReplacedOrEmptiedIsRefusedAndTheAccountsAreFoundAgain) {
    _server.Stop();
    const auto original = ReadWholeFile(Conf());
    const std::regex secret("digest_secret=[^\n]*");
    for (const auto* replacement : {"digest_secret=another-secret-of-at-least-thirty-two-bytes", "digest_secret="}) {
        const auto written = std::regex_replace(original, secret, replacement);
        WritePrivateFile(Conf(), written);
        const auto said = Refusal();
        EXPECT_EQ(ReadWholeFile(Conf()), written) << "a refused start changes nothing";
        EXPECT_THAT(said, HasSubstr("server.conf")) << replacement;
        if (!TestPostgres::IsChosen()) {
            EXPECT_THAT(said, HasSubstr("digest_secret")) << replacement;
            EXPECT_THAT(said, HasSubstr("--recover")) << replacement;
        }
    }
    if (TestPostgres::IsChosen()) {
        return;
    }

    // The token secret still reads every sealed identity, so the new digest secret finds them all.
    const auto report = Recover(Database());
    EXPECT_EQ(report.KeyedAnew, 2);
    EXPECT_EQ(report.UnreadableIdentities, 0);
    EXPECT_THAT(report.Text(), HasSubstr("2 identities (devices"));
    _server.Start();
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    EXPECT_EQ(SignIn("device-of-bob").UserId, _bob.UserId);
    _server.Stop();
    EXPECT_THAT([&] { Recover(Database()); }, testing::ThrowsMessage<std::runtime_error>(HasSubstr("is not damaged")));
    _server.Start();
}

TEST_F(OwnData, AnOlderLayoutIsCopiedBeforeItIsBroughtUpAndANewerOneIsLeftAsItIsWithTheWayBack) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A community on PostgreSQL is copied by its own tools.";
    }
    // As the server of the layout before the days of play left it.
    const int layout = static_cast<int>(std::ranges::find(Layouts, PlayDays) - std::begin(Layouts));
    _server.Stop();
    SetLayout(layout);
    const auto older = ReadWholeFile(Database());
    _server.Start();
    const auto copy = Database().string() + ".layout-" + std::to_string(layout);
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(ReadWholeFile(copy), older) << "the file as that server left it";
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    // Her account, made and last seen today, counts this day among those it played.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &database), SQLITE_OK);
    int days = -1;
    sqlite3_exec(
        database, fmt::format("SELECT days_played FROM users WHERE id = '{}'", _ann.UserId).c_str(),
        [](void* into, int, char** values, char**) {
            *static_cast<int*>(into) = std::atoi(values[0]);
            return 0;
        },
        &days, nullptr);
    sqlite3_close(database);
    EXPECT_EQ(days, 1);

    // Then a newer server took it up, and this one meets it again: a player who put the older package back.
    _server.Stop();
    SetLayout(SchemaVersion + 1);
    const auto newer = ReadWholeFile(Database());
    const auto refusal = [&] {
        try {
            _server.Start();
        } catch (const NewerData& refused) {
            return std::string(refused.what());
        }
        ADD_FAILURE() << "it started";
        _server.Stop();
        return std::string();
    };
    EXPECT_THAT(refusal(), HasSubstr("restore a backup from before the newer server"));
    const auto back = Database().string() + ".layout-" + std::to_string(SchemaVersion);
    std::filesystem::copy_file(copy, back);
    const auto said = refusal();
    EXPECT_THAT(said, HasSubstr("newer corvel-server"));
    EXPECT_THAT(said, HasSubstr(back));
    EXPECT_THAT([&] { Recover(Database()); }, testing::Throws<NewerData>()) << "nor copied down into this layout";
    EXPECT_EQ(ReadWholeFile(Database()), newer) << "left as it is";
    EXPECT_FALSE(std::filesystem::exists(Database().string() + ".layout-" + std::to_string(SchemaVersion + 1)));

    SetLayout(SchemaVersion);
    _server.Start();
    EXPECT_EQ(SignIn("device-of-bob").UserId, _bob.UserId);
}

} // namespace
} // namespace Corvel::Server
