#pragma once

#include "wire/Rpc.h"
#include "wire/player.pb.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvel::Server {

/// Each player's latest ping. It is kept in memory only: the next pings refill it after a restart.
class PresenceBoard {
public:
    static constexpr int64_t PingSeconds = 15;

    struct Ping {
        Wire::PlayerPresence Presence;
        std::string InstallationId;
        int64_t Time = 0;
    };

    void Record(const std::string& userId, Ping ping);

    /// Nothing once the player has missed three pings.
    std::optional<Ping> Find(const std::string& userId, int64_t now) const;

private:
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Ping> _pings;
    int64_t _nextSweep = 0;
};

} // namespace Corvel::Server
