#include "server/core/Descriptors.h"

#include <dirent.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Corvel::Server::Descriptors {
namespace {

using Clock = std::chrono::steady_clock;

/// Each connection that a listener takes or closes moves the count by one, and the open files are counted again at
/// least this often, so that what the others open and close is seen too.
constexpr auto RecountInterval = std::chrono::seconds(1);
/// A count that found no room stands for this long, or until a connection closes: a flood that keeps the files full
/// costs one count each time, not one for each connection that it makes.
constexpr auto FullFor = std::chrono::milliseconds(10);
constexpr auto QuietBeforeSayingAgain = std::chrono::minutes(1);
constexpr int LeastReserve = 32;
constexpr int MostReserve = 1024;

/// The files of this process that are open now, or -1 when the system does not say.
int CountOpen() {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        count += entry->d_name[0] != '.';
    }
    closedir(folder);
    // The folder's own.
    return count - 1;
}

struct Estimate {
    std::mutex Mutex;
    /// The files open at the last count, with the connections taken since and less those that closed.
    int Open = 0;
    /// None before the first count.
    std::optional<Clock::time_point> CountedAt;
    /// When the last count found no room; none while there may be room.
    std::optional<Clock::time_point> FullAt;
    /// When each listener last said that it refuses.
    std::map<std::string, Clock::time_point, std::less<>> LastRefusals;
};

Estimate& Shared() {
    static Estimate estimate;
    return estimate;
}

} // namespace

int RaiseLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return Limit();
}

int Limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max()));
}

int Reserve() {
    return std::clamp(Limit() / 8, LeastReserve, MostReserve);
}

bool HaveRoom() {
    const int usable = Limit() - Reserve();
    auto& estimate = Shared();
    const std::lock_guard lock(estimate.Mutex);
    const auto now = Clock::now();
    if (estimate.Open + 1 <= usable && estimate.CountedAt && now - *estimate.CountedAt < RecountInterval) {
        ++estimate.Open;
        return true;
    }
    // A connection is refused on a count, never on the estimate: closes that no listener told of would make it err.
    if (estimate.FullAt && now - *estimate.FullAt < FullFor) {
        return false;
    }
    const int open = CountOpen();
    if (open < 0) {
        ++estimate.Open;
        return estimate.Open <= usable;
    }
    estimate.CountedAt = now;
    // With the one just accepted.
    if (open <= usable) {
        estimate.Open = open;
        return true;
    }
    estimate.FullAt = now;
    estimate.Open = open - 1;
    return false;
}

void Closed() {
    auto& estimate = Shared();
    const std::lock_guard lock(estimate.Mutex);
    estimate.Open = std::max(0, estimate.Open - 1);
    // There may be room again.
    estimate.FullAt.reset();
}

void SayRefused(std::string_view listener, std::string_view why) {
    auto& estimate = Shared();
    {
        const std::lock_guard lock(estimate.Mutex);
        const auto now = Clock::now();
        const auto [last, first] = estimate.LastRefusals.try_emplace(std::string(listener), now);
        const bool quiet = first || now - last->second >= QuietBeforeSayingAgain;
        last->second = now;
        if (!quiet) {
            return;
        }
    }
    fmt::print(stderr, "corvel-server: {} refuses new connections: {}\n", listener, why);
}

} // namespace Corvel::Server::Descriptors
