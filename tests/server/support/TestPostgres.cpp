#include "server/support/TestPostgres.h"

#include "server/core/Crypto.h"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace Corvel::Server {
namespace {

/// The newest of Debian's server binaries.
std::string FindBinaries() {
    std::string found;
    std::error_code error;
    for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const auto binaries = version.path() / "bin";
        if (std::filesystem::exists(binaries / "initdb") && binaries.string() > found) {
            found = binaries.string();
        }
    }
    return found;
}

/// Runs a command as the cluster's owner; true when it succeeded.
bool RunAsOwner(const std::string& command) {
    const auto line = geteuid() == 0 ? fmt::format("runuser -u postgres -- {} >/dev/null 2>&1", command)
                                     : fmt::format("{} >/dev/null 2>&1", command);
    return std::system(line.c_str()) == 0;
}

void Execute(const std::string& address, const std::string& statement) {
    PGconn* connection = PQconnectdb(address.c_str());
    const bool connected = PQstatus(connection) == CONNECTION_OK;
    std::string failure = connected ? "" : PQerrorMessage(connection);
    if (connected) {
        PGresult* result = PQexec(connection, statement.c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            failure = PQerrorMessage(connection);
        }
        PQclear(result);
    }
    PQfinish(connection);
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
}

} // namespace

bool TestPostgres::IsChosen() {
    const char* chosen = std::getenv("CORVEL_TEST_DATABASE");
    return chosen && std::string_view(chosen) == "postgresql";
}

TestPostgres* TestPostgres::Shared(std::string& whyNot) {
    static std::mutex mutex;
    static std::unique_ptr<TestPostgres> shared;
    static std::string failure;
    const std::lock_guard lock(mutex);
    if (shared || !failure.empty()) {
        whyNot = failure;
        return shared.get();
    }
    auto cluster = std::unique_ptr<TestPostgres>(new TestPostgres);
    if (const char* given = std::getenv("CORVEL_TEST_POSTGRES")) {
        cluster->_server = given;
    } else {
        cluster->_binaries = FindBinaries();
        if (cluster->_binaries.empty()) {
            failure = "PostgreSQL's server is not installed (Debian's package postgresql)";
        } else if (geteuid() == 0 && !getpwnam("postgres")) {
            failure = "the tests run as root, and there is no user postgres to own a cluster";
        } else {
            cluster->_folder =
                (std::filesystem::temp_directory_path() / ("corvel-postgres-" + Crypto::RandomUuid())).string();
            std::filesystem::create_directory(cluster->_folder);
            if (geteuid() == 0) {
                const auto* owner = getpwnam("postgres");
                (void)chown(cluster->_folder.c_str(), owner->pw_uid, owner->pw_gid);
            }
            // Held for as long as the cluster lives, so that no server of another test takes it before the cluster
            // listens, nor after it stops.
            cluster->_port = std::make_unique<HeldPort>();
            const int port = cluster->_port->Number();
            const auto data = cluster->_folder + "/data";
            if (!RunAsOwner(fmt::format("{}/initdb -D {} -A trust -U corvel --no-sync -E UTF8 --locale=C.UTF-8",
                                        cluster->_binaries, data))) {
                failure = fmt::format("initdb could not make a cluster in {}", cluster->_folder);
            } else if (!RunAsOwner(fmt::format("{}/pg_ctl -D {} -l {}/log -w -o \"-c listen_addresses=127.0.0.1 -p {} "
                                               "-k {} -c fsync=off -c max_connections=300\" start",
                                               cluster->_binaries, data, cluster->_folder, port, cluster->_folder))) {
                failure = fmt::format("the cluster in {} did not start: its log is {}/log", cluster->_folder,
                                      cluster->_folder);
            } else {
                cluster->_server = fmt::format("postgresql://corvel@127.0.0.1:{}", port);
                // Should this process end without its destructors, as a crash ends it, the cluster goes with it.
                const auto stop = fmt::format("{}/pg_ctl -D {} -m immediate stop", cluster->_binaries, data);
                const auto watch =
                    fmt::format("(while [ -d /proc/{} ]; do sleep 1; done; {}; rm -rf '{}') >/dev/null 2>&1 &",
                                getpid(), geteuid() == 0 ? "runuser -u postgres -- " + stop : stop, cluster->_folder);
                (void)std::system(watch.c_str());
            }
        }
    }
    if (!failure.empty()) {
        whyNot = failure;
        return nullptr;
    }
    shared = std::move(cluster);
    return shared.get();
}

TestPostgres::~TestPostgres() {
    if (!_binaries.empty()) {
        RunAsOwner(fmt::format("{}/pg_ctl -D {}/data -m immediate stop", _binaries, _folder));
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

std::string TestPostgres::Dump(const std::string& address) const {
    const auto dumper = _binaries.empty() ? std::string("pg_dump") : _binaries + "/pg_dump";
    const auto command = fmt::format("PGOPTIONS='-c bytea_output=escape' {} --data-only '{}'", dumper, address);
    std::string dump;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t read = 0; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            dump.append(buffer, read);
        }
        pclose(pipe);
    }
    return dump;
}

std::string TestPostgres::NewDatabase() {
    const auto name = fmt::format("test_{}_{}", getpid(), ++_databases);
    Execute(_server + "/postgres", fmt::format("CREATE DATABASE {}", name));
    return fmt::format("{}/{}", _server, name);
}

} // namespace Corvel::Server
