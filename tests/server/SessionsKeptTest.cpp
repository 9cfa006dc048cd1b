#include "server/ServerTest.h"
#include "server/core/Files.h"
#include "server/core/Schema.h"
#include "server/core/SessionTokens.h"
#include "server/core/Settings.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;
using testing::HasSubstr;

/// What signing in leaves behind: the families of sessions that each identity keeps, and how often it may start one.
class SessionsKept : public ServerTest {
protected:
    std::filesystem::path DatabaseFile() const { return _server.DataFolder() / "server.db"; }

    /// Runs SQL on the stopped server's SQLite file, as another program or an older server would.
    void Run(const std::string& sql) const {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &database), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(database);
    }

    int64_t Number(const std::string& sql) const {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open(DatabaseFile().c_str(), &database), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        const int64_t number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return number;
    }

    /// Signs the device in on a connection that goes on showing the server key: the refresh token.
    static BareClient::Reply SignInOn(const BareClient& client, std::string_view deviceId) {
        return client.Send(Rpc::AuthenticateDevice.Path,
                           Wire::AuthenticateDeviceRequest(Text("account:<id:'{}'>", deviceId)).SerializeAsString());
    }

    StatusCode Renews(const std::string& refreshToken) const {
        return Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", refreshToken));
    }

    void Configure(std::string_view lines) {
        _server.Stop();
        const auto settings = _server.DataFolder() / "server.conf";
        WritePrivateFile(settings, ReadWholeFile(settings) + std::string(lines));
        _server.Start();
    }
};

/// A stranger's loop of sign-ins to one device, or a game that signs in at each start, keeps the latest few families:
/// the older ones end, and every later one lives on.
TEST_F(SessionsKept, OneDeviceThatSignsInThousandsOfTimesKeepsItsLatestSixteenSessions) {
    constexpr int SignIns = 3'000;
    std::vector<std::string> refresh;
    const auto looper = Visitor();
    for (int signIn = 0; signIn < SignIns; ++signIn) {
        Wire::Session session;
        const auto reply = SignInOn(looper, "device-of-a-looper");
        ASSERT_TRUE(reply.Code == Ok && session.ParseFromString(reply.Body)) << reply.Body;
        refresh.push_back(session.refresh_token());
    }
    if (!TestPostgres::IsChosen()) {
        EXPECT_EQ(Number("SELECT count(*) FROM sessions"), FamiliesOfIdentity + 2) << "ann's, bob's and the looper's";
    }
    for (int latest = 1; latest <= FamiliesOfIdentity; ++latest) {
        EXPECT_EQ(Renews(refresh[SignIns - latest]), Ok) << latest;
    }
    EXPECT_EQ(Renews(refresh[SignIns - FamiliesOfIdentity - 1]), Unauthenticated);
    EXPECT_EQ(Renews(refresh.front()), Unauthenticated);
    EXPECT_EQ(Renews(_ann.RefreshToken), Ok) << "another identity's are its own";

    // The families that end by time go too, a few at each sign-in, found by their end.
    _server.Advance(Settings().RefreshHours * 60 * 60);
    for (int signIn = 0; signIn < 4; ++signIn) {
        SignIn(fmt::format("device-of-a-newcomer-{}", signIn));
    }
    if (!TestPostgres::IsChosen()) {
        EXPECT_EQ(Number("SELECT count(*) FROM sessions"), 4);
        EXPECT_THAT(Number("SELECT count(*) FROM pragma_index_list('sessions') WHERE name = 'sessions_by_end'"), 1);
    }
}

/// A database of the layout before, which kept a family for each sign-in, keeps the latest of each identity.
TEST_F(SessionsKept, AnOlderDatabaseKeepsTheLatestSessionsOfEachIdentity) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A community on PostgreSQL keeps no database file of its own.";
    }
    // The layout before the one that bounds the families, without what that one and those after it added.
    const auto before = std::ranges::find(Layouts, FewSessions) - std::begin(Layouts);
    ASSERT_EQ(before, SchemaVersion - 4) << "undo the layouts after it here too";
    _server.Stop();
    Run(fmt::format(R"(
        ALTER TABLE users DROP COLUMN played_since;
        ALTER TABLE users DROP COLUMN regular_since;
        DROP INDEX users_by_site;
        ALTER TABLE users DROP COLUMN site;
        ALTER TABLE users DROP COLUMN days_played;
        ALTER TABLE users DROP COLUMN played_day;
        DROP INDEX sessions_by_end;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
        INSERT INTO sessions (family, user, kind, digest, refresh, expires)
        SELECT 'old-' || i, user, kind, digest, 'r', expires - 1000 + i
        FROM n, (SELECT user, kind, digest, expires FROM sessions WHERE user = '{}');
        PRAGMA user_version = {};)",
                    _ann.UserId, before));
    ASSERT_EQ(Number(fmt::format("SELECT count(*) FROM sessions WHERE user = '{}'", _ann.UserId)), 41);
    _server.Start();
    _server.Stop();
    EXPECT_EQ(Number(fmt::format("SELECT count(*) FROM sessions WHERE user = '{}'", _ann.UserId)), FamiliesOfIdentity);
    EXPECT_EQ(Number("SELECT count(*) FROM sessions WHERE family IN ('old-1', 'old-25')"), 0) << "the oldest went";
    EXPECT_EQ(Number("SELECT count(*) FROM sessions WHERE family IN ('old-26', 'old-40')"), 2);
    EXPECT_EQ(Number(fmt::format("SELECT count(*) FROM sessions WHERE user = '{}'", _bob.UserId)), 1);
    _server.Start();
    EXPECT_EQ(Renews(_ann.RefreshToken), Ok) << "the latest of all";
}

/// Sessions and counted tries are what strangers' sign-ins leave, bounded apart: however much of the database they
/// take, a newcomer's first save is kept.
TEST_F(SessionsKept, WhatSigningInKeepsNeverRefusesASave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    _server.Stop();
    // Two MiB of sessions and tries, as from a stranger's loops before the families were bounded.
    Run(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)
        INSERT INTO sessions (family, user, kind, digest, refresh, expires)
        SELECT 'loop-' || i, user, kind, digest, hex(randomblob(100)), expires FROM n, (SELECT * FROM sessions LIMIT 1);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)
        INSERT INTO attempts (digest, window, count) SELECT hex(randomblob(80)), 4000000000, 1 FROM n;)");
    ASSERT_GT(_server.DataBytes(), 2 << 20);
    _server.Start();
    Configure("storage_mb=1\n");

    const auto newcomer = SignIn("device-of-a-newcomer");
    Wire::WriteStorageObjectsRequest save;
    auto& object = *save.add_objects();
    object.set_collection("PlayerData");
    object.set_key("progress");
    object.set_value(R"({"level":1})");
    const auto saved = newcomer.Send(Rpc::WriteStorageObjects.Path, save.SerializeAsString());
    EXPECT_EQ(saved.Code, Ok) << saved.Body;

    // Saves themselves are still bounded.
    object.set_value(std::string(200 << 10, 'x'));
    int kept = 0;
    for (int player = 0; player < 8; ++player) {
        object.set_key(fmt::format("fill-{}", player));
        kept += SignIn(fmt::format("device-of-a-filler-{}", player)).Try(Rpc::WriteStorageObjects, save) == Ok;
    }
    EXPECT_LT(kept, 8) << "as on a full disk";
}

/// One account is signed in to, and one network signs in, at a bounded rate: a player's games sign in a few times a
/// day, and a stranger's loop is slowed to one a second.
TEST_F(SessionsKept, SignInsToOneAccountAndFromOneNetworkAreBounded) {
    constexpr int OfAccount = 3'600;
    const auto device = Visitor();
    int signedIn = 1; // the fixture's
    for (; signedIn < OfAccount + 10; ++signedIn) {
        const auto reply = SignInOn(device, "device-of-ann");
        if (reply.Code != Ok) {
            EXPECT_EQ(reply.Code, ResourceExhausted);
            EXPECT_THAT(reply.Body, HasSubstr("to this account"));
            break;
        }
    }
    EXPECT_EQ(signedIn, OfAccount) << "her first and the rest of the hour's";
    EXPECT_EQ(SignInOn(device, "device-of-bob").Code, Ok) << "another account";
    _server.Advance(1);
    EXPECT_EQ(SignInOn(device, "device-of-ann").Code, Ok) << "a second on";
    EXPECT_EQ(SignInOn(device, "device-of-ann").Code, ResourceExhausted);

    Configure("network_sign_ins=40\n");
    // Past what the sign-ins above left to wait.
    _server.Advance(2 * 60 * 60);
    // The network's bound holds the devices new to the server; one that the server knows is its account's own count.
    const auto network = Visitor();
    int ofNetwork = 0;
    while (ofNetwork < 50 && SignInOn(network, fmt::format("device-{}", ofNetwork)).Code == Ok) {
        ++ofNetwork;
    }
    EXPECT_EQ(ofNetwork, 40);
    const auto reply = SignInOn(network, "device-new");
    EXPECT_EQ(reply.Code, ResourceExhausted);
    EXPECT_THAT(reply.Body, HasSubstr("from your network"));
    EXPECT_EQ(SignInOn(network, "device-of-bob").Code, Ok);
}

} // namespace
} // namespace Corvel::Server
