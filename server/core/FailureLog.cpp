/*
 * Tells each new kind of failure at once and counts its repeats. Record turns a failed call into
 * text, and Tell uses that text as the key of its kind in the map. No timer runs here: a sweep
 * happens only inside Tell, so a pending count waits for the next failure of whichever kind.
 */
#include "server/core/FailureLog.h"

#include <fmt/format.h>
#include <google/protobuf/stubs/logging.h>

#include <memory>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

constexpr auto Quiet = 1min;
constexpr std::string_view OtherKinds = "(other failures)";

} // namespace

FailureLog::FailureLog(Writer write, Clock clock) : _write(std::move(write)), _clock(std::move(clock)) {
    _sweptAt = _clock();
}

void FailureLog::Record(const CallRecord& call) {
    if (call.Failed()) {
        Tell(fmt::format("{} ended with status {}. {}", call.Method, int(call.Code), call.Detail));
    }
}

void FailureLog::Tell(std::string kind) {
    const auto now = _clock();
    const std::lock_guard lock(_mutex);
    // Once 256 kinds are held, a new one is folded into the shared entry, so the map never exceeds
    // 257.
    if (!_kinds.contains(kind) && _kinds.size() >= MostKinds) {
        kind = OtherKinds;
    }
    const auto [entry, isNew] = _kinds.try_emplace(kind, Kind{.ToldAt = now});
    if (isNew) {
        _write(fmt::format("corvel-server: {}\n", kind));
    } else {
        // A kind told at 0 s with five repeats, the fifth at 70 s, gives "5 more in 70 s" if that
        // call sweeps.
        ++entry->second.Untold;
    }
    if (now - _sweptAt >= Quiet) {
        TellTheUntold(now);
    }
}

void FailureLog::TellTheUntold(std::chrono::steady_clock::time_point now) {
    _sweptAt = now;
    for (auto it = _kinds.begin(); it != _kinds.end();) {
        Kind& kind = it->second;
        if (now - kind.ToldAt < Quiet) {
            ++it;
        } else if (kind.Untold > 0) {
            _write(fmt::format("corvel-server: {} more in {} s: {}\n", kind.Untold,
                               std::chrono::duration_cast<std::chrono::seconds>(now - kind.ToldAt).count(), it->first));
            kind = {.ToldAt = now};
            ++it;
        } else {
            // Quiet for a minute: the next one is told at once again.
            it = _kinds.erase(it);
        }
    }
}

void FailureLog::RouteProtocolLibrary(Writer write) {
    // The handler captures nothing, so it reaches the log through this static, which must be set
    // first.
    static std::unique_ptr<FailureLog> routed;
    routed = std::make_unique<FailureLog>(std::move(write));
    google::protobuf::SetLogHandler([](google::protobuf::LogLevel level, const char*, int, const std::string& message) {
        if (level >= google::protobuf::LOGLEVEL_WARNING) {
            routed->Tell(fmt::format("the protocol's library says: {}", message));
        }
    });
}

} // namespace Corvel::Server
