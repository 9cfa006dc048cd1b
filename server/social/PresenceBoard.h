#pragma once

#include "wire/Rpc.h"
#include "wire/player.pb.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvel::Server {

class Database;

/// Each player's latest ping. One server keeps it in memory only, and the next pings refill it after a restart; servers
/// that share a database keep it there, so that each sees the players of the others. It is used inside a call.
class PresenceBoard {
public:
    static constexpr int64_t PingSeconds = 15;

    /// In memory, or in `shared`.
    explicit PresenceBoard(Database* shared = nullptr) : _shared(shared) {}

    struct Ping {
        Wire::PlayerPresence Presence;
        std::string InstallationId;
        int64_t Time = 0;
    };

    void Record(const std::string& userId, Ping ping);

    /// Nothing once the player has missed three pings.
    std::optional<Ping> Find(const std::string& userId, int64_t now) const;

private:
    Database* _shared;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Ping> _pings;
    std::atomic<int64_t> _nextSweep = 0;
};

} // namespace Corvel::Server
