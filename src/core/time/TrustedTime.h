#pragma once

#include "engine/data/TimeSpan.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// A clock in whole Unix seconds that this machine's clock does not move once a server has answered. It reads 0 until
/// its component has woken. It asks the server then, every four hours, and after each pause.
class TrustedTime final : public Component {
public:
    /// Without an endpoint it never asks.
    explicit TrustedTime(std::string serverEndpoint) : _serverEndpoint(std::move(serverEndpoint)) {}

    static std::int64_t Timestamp();
    static bool Trusted();
    static bool DebugUsed();

    static std::int64_t TimestampFromNow(std::int64_t seconds) { return Timestamp() + seconds; }
    static std::int64_t TimestampFromNow(TimeSpan span);
    static bool IsExpired(std::int64_t futureTimestamp) { return futureTimestamp < Timestamp(); }
    static std::string ToString(std::int64_t timestamp, std::string_view format);
    /// The time left as a time of day, so for less than a day.
    static std::string GetRemainingTimeFormatted(std::int64_t futureTime, std::string_view format);

    /// Back to this machine's time, until the server answers again.
    static void ResetTime();
    static void DEBUG_addTime(TimeSpan span);
    static void DEBUG_addHours(int hours) { DEBUG_addTime(TimeSpan::FromHours(hours)); }
    static void DEBUG_resetTime();

private:
    void OnWake() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    Task<> AskServerAsync();

    std::string _serverEndpoint;
};

} // namespace Corvel
