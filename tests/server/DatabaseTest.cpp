#include "server/core/Database.h"

#include "server/core/Crypto.h"
#include "server/core/Status.h"
#include "server/support/TestPostgres.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// The same database on either engine: a SQLite file of its own, or a new PostgreSQL database.
class DatabaseEngines : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            _db = std::make_unique<Database>(_folder / "server.db");
            return;
        }
        std::string whyNot;
        auto* cluster = TestPostgres::Shared(whyNot);
        if (!cluster) {
            GTEST_SKIP() << "No PostgreSQL for the tests: " << whyNot;
        }
        _db = std::make_unique<Database>(Database::Postgres{cluster->NewDatabase()});
    }

    void TearDown() override {
        _db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    void AddUser(std::string_view id) {
        _db->Run("INSERT INTO users (id, created, updated, last_active) VALUES (?, 0, 0, 0)", {id});
    }

    int64_t Users(Intent intent = Intent::Read) {
        Transaction transaction(*_db, intent);
        return _db->Number("SELECT count(*) FROM users");
    }

    std::filesystem::path _folder = [] {
        auto folder = std::filesystem::temp_directory_path() / ("corvel-database-" + Crypto::RandomUuid());
        std::filesystem::create_directories(folder);
        return folder;
    }();
    std::unique_ptr<Database> _db;
};

TEST_P(DatabaseEngines, ReadersGoOnWhileAWriterHoldsItsTurnAndSeeOnlyWhatWasCommitted) {
    {
        Transaction first(*_db);
        AddUser("ann");
        first.Commit();
    }
    Transaction writer(*_db);
    AddUser("bob");
    // Several readers at once, each on its own thread, while the writer holds its turn.
    std::vector<std::future<int64_t>> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.push_back(std::async(std::launch::async, [this] { return Users(); }));
    }
    for (auto& reader : readers) {
        ASSERT_EQ(reader.wait_for(2s), std::future_status::ready) << "a reader waited for the writer";
        EXPECT_EQ(reader.get(), 1);
    }
    // Another writer waits for its turn, and then sees the first one's rows.
    auto second = std::async(std::launch::async, [this] {
        Transaction transaction(*_db);
        AddUser("cat");
        const auto users = _db->Number("SELECT count(*) FROM users");
        transaction.Commit();
        return users;
    });
    EXPECT_EQ(second.wait_for(200ms), std::future_status::timeout);
    writer.Commit();
    EXPECT_EQ(second.get(), 3);
    EXPECT_EQ(Users(), 3);
}

TEST_P(DatabaseEngines, AWriterThatGoesOnAsAReaderKeepsItsRowsAndLetsTheNextWriterIn) {
    Transaction call(*_db);
    AddUser("ann");
    call.Commit();
    call.Resume(Intent::Read);
    EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 1);
    // The next writer does not wait for the rest of this call's reading.
    auto next = std::async(std::launch::async, [this] {
        Transaction writer(*_db);
        AddUser("bob");
        writer.Commit();
    });
    ASSERT_EQ(next.wait_for(2s), std::future_status::ready) << "the next writer waited for a reader";
    next.get();
    EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 1);
    call.Commit();
    EXPECT_EQ(Users(), 2);
}

TEST_P(DatabaseEngines, AReaderThatWouldWriteOverWhatChangedSinceItReadStartsAgain) {
    Transaction reader(*_db, Intent::Read);
    EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 0);
    std::thread([this] {
        Transaction writer(*_db);
        AddUser("ann");
        writer.Commit();
    }).join();
    // It still sees its own moment, and may not write on it.
    EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 0);
    EXPECT_THROW(AddUser("bob"), Database::Stale);
}

TEST_P(DatabaseEngines, AReaderBecomesTheWriterWhenNothingChangedSinceItRead) {
    if (GetParam() == "postgresql") {
        // Another server may have written since, which a reader cannot tell.
        Transaction reader(*_db, Intent::Read);
        EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 0);
        EXPECT_THROW(AddUser("ann"), Database::Stale);
        return;
    }
    {
        Transaction reader(*_db, Intent::Read);
        EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 0);
        AddUser("ann");
        // Now it is the writer: another waits for it.
        auto other = std::async(std::launch::async, [this] {
            Transaction writer(*_db);
            AddUser("bob");
            writer.Commit();
        });
        EXPECT_EQ(other.wait_for(200ms), std::future_status::timeout);
        reader.Commit();
        other.get();
    }
    EXPECT_EQ(Users(), 2);
    // What is not committed is undone.
    {
        Transaction reader(*_db, Intent::Read);
        AddUser("cat");
    }
    EXPECT_EQ(Users(), 2);
}

TEST_P(DatabaseEngines, ConnectionsThatTheDatabaseEndedAreMadeAgain) {
    if (GetParam() != "postgresql") {
        GTEST_SKIP() << "A SQLite file has no sessions to end.";
    }
    {
        Transaction transaction(*_db);
        AddUser("ann");
        transaction.Commit();
    }
    {
        // Four connections in the pool, three of which the database is about to end.
        const Transaction one(*_db, Intent::Read), two(*_db, Intent::Read), three(*_db, Intent::Read),
            four(*_db, Intent::Read);
    }
    {
        // As a restart of the database would.
        Transaction transaction(*_db);
        _db->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                   "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        transaction.Commit();
    }
    std::vector<std::future<int64_t>> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.push_back(std::async(std::launch::async, [this] { return Users(); }));
    }
    for (auto& reader : readers) {
        EXPECT_EQ(reader.get(), 1);
    }

    // A connection that the database ends in the middle of a call is an outage, which the call is answered as; the
    // next call is served.
    {
        Transaction reading(*_db, Intent::Read);
        EXPECT_EQ(_db->Number("SELECT count(*) FROM users"), 1);
        std::async(std::launch::async, [this] {
            Transaction transaction(*_db);
            _db->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid()");
            transaction.Commit();
        }).get();
        EXPECT_THROW(_db->Number("SELECT count(*) FROM users"), Outage);
    }
    EXPECT_EQ(Users(), 1);
}

INSTANTIATE_TEST_SUITE_P(, DatabaseEngines, testing::Values("sqlite", "postgresql"),
                         [](const auto& engine) { return engine.param; });

} // namespace
} // namespace Corvel::Server
