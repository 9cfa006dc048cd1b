#pragma once

#include "server/support/HeldPort.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvel::Server {

/// A PostgreSQL cluster of the tests' own, made in a temporary folder on first use (as the `postgres` user when the
/// tests run as root) and stopped when the process ends. CORVEL_TEST_POSTGRES may name one to use instead, where the
/// tests may create databases.
class TestPostgres {
public:
    /// The cluster, or nothing with the reason in `whyNot`.
    static TestPostgres* Shared(std::string& whyNot);
    ~TestPostgres();

    /// The address of a new, empty database.
    std::string NewDatabase();
    /// Everything that a database holds, as text; bytes that are printable stand as they are.
    std::string Dump(const std::string& address) const;

    /// Whether the backend's tests are to keep their data here: CORVEL_TEST_DATABASE=postgresql.
    static bool IsChosen();

private:
    TestPostgres() = default;

    std::string _folder;
    std::string _binaries;
    std::string _server;
    int _databases = 0;
    std::unique_ptr<HeldPort> _port;
};

} // namespace Corvel::Server
