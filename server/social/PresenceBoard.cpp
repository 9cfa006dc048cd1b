/*
 * Keeps one ping for each player and finds it again while it is fresh, either in a map under a
 * mutex or in a table of the shared database. A new ping replaces the player's last one. Lapsed
 * pings are swept out while recording, at most about once per timeout, so Find checks the age
 * itself.
 */
#include "server/social/PresenceBoard.h"

#include "server/core/Database.h"

namespace Corvel::Server {
namespace {

constexpr int64_t TimeoutSeconds = 3 * PresenceBoard::PingSeconds;

// With a timeout of 45 seconds, a ping aged 45 still counts and one aged 46 has lapsed. The SQL
// conditions below draw the same line.
bool HasLapsed(const PresenceBoard::Ping& ping, int64_t now) {
    return now - ping.Time > TimeoutSeconds;
}

} // namespace

void PresenceBoard::Record(const std::string& userId, Ping ping) {
    if (_shared) {
        _shared->Run(R"(INSERT INTO presence (user, installation, presence, pinged) VALUES (?1, ?2, ?3, ?4)
                        ON CONFLICT (user) DO UPDATE SET installation = ?2, presence = ?3, pinged = ?4)",
                     {userId, ping.InstallationId, Blob{ping.Presence.SerializeAsString()}, ping.Time});
        auto next = _nextSweep.load();
        // Of several threads that find the sweep due, only the one whose exchange succeeds
        // deletes; the others go on without waiting.
        if (ping.Time >= next && _nextSweep.compare_exchange_strong(next, ping.Time + TimeoutSeconds)) {
            _shared->Run("DELETE FROM presence WHERE pinged < ?", {ping.Time - TimeoutSeconds});
        }
        return;
    }
    const std::lock_guard lock(_mutex);
    if (ping.Time >= _nextSweep) {
        std::erase_if(_pings, [&](const auto& entry) { return HasLapsed(entry.second, ping.Time); });
        _nextSweep = ping.Time + TimeoutSeconds;
    }
    _pings[userId] = std::move(ping);
}

std::optional<PresenceBoard::Ping> PresenceBoard::Find(const std::string& userId, int64_t now) const {
    if (_shared) {
        const auto row =
            _shared->First("SELECT installation, presence, pinged FROM presence WHERE user = ? AND pinged >= ?",
                           {userId, now - TimeoutSeconds});
        if (!row) {
            return std::nullopt;
        }
        Ping ping{.InstallationId = row->Text(0), .Time = row->Number(2)};
        ping.Presence.ParseFromString(row->Text(1));
        return ping;
    }
    const std::lock_guard lock(_mutex);
    const auto found = _pings.find(userId);
    return found == _pings.end() || HasLapsed(found->second, now) ? std::nullopt : std::optional(found->second);
}

} // namespace Corvel::Server
