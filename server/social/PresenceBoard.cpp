#include "server/social/PresenceBoard.h"

namespace Corvel::Server {
namespace {

constexpr int64_t TimeoutSeconds = 3 * PresenceBoard::PingSeconds;

bool HasLapsed(const PresenceBoard::Ping& ping, int64_t now) {
    return now - ping.Time > TimeoutSeconds;
}

} // namespace

void PresenceBoard::Record(const std::string& userId, Ping ping) {
    const std::lock_guard lock(_mutex);
    if (ping.Time >= _nextSweep) {
        std::erase_if(_pings, [&](const auto& entry) { return HasLapsed(entry.second, ping.Time); });
        _nextSweep = ping.Time + TimeoutSeconds;
    }
    _pings[userId] = std::move(ping);
}

std::optional<PresenceBoard::Ping> PresenceBoard::Find(const std::string& userId, int64_t now) const {
    const std::lock_guard lock(_mutex);
    const auto found = _pings.find(userId);
    return found == _pings.end() || HasLapsed(found->second, now) ? std::nullopt : std::optional(found->second);
}

} // namespace Corvel::Server
