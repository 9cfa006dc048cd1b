#pragma once

#include <filesystem>
#include <string>

namespace Corvel::Server {

/// corvel-server in a process of its own, as a community runs it, so that what it costs is its alone. It keeps its
/// data in a temporary folder, and in the database that CORVEL_BENCH_DATABASE names where that is set.
class ServerProcess {
public:
    ServerProcess();
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& Url() const { return _url; }
    const std::string& Key() const { return _key; }
    const std::string& RoomsAddress() const { return _rooms; }
    const std::string& Fingerprint() const { return _fingerprint; }

    /// Resident memory, in bytes.
    double ResidentBytes() const;
    int Threads() const;

private:
    std::filesystem::path _folder;
    int _pid = -1;
    /// The server stops when this closes.
    int _lifeline = -1;
    std::string _url;
    std::string _key;
    std::string _rooms;
    std::string _fingerprint;
};

} // namespace Corvel::Server
