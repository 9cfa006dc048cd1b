#pragma once

#include "server/core/Options.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// The operator's log of the calls that the server failed: each kind of failure (its method, status and text) is told
/// at once, and then how many more of it came, at most once a minute, so that a stranger's flood of failing calls
/// writes a line a minute and not one a call. Safe on any thread.
class FailureLog {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Writer = std::function<void(std::string_view line)>;

    /// Kinds told apart; the rest are counted together.
    static constexpr std::size_t MostKinds = 256;

    explicit FailureLog(Writer write, Clock clock = std::chrono::steady_clock::now);

    void Record(const CallRecord& call);
    /// Tells a line of another kind, such as a library's, on the same terms.
    void Tell(std::string line);

    /// Sends what the protocol's library would log, such as each request that a stranger sent with text that is not
    /// UTF-8, through one such log that writes so. The library's own handler is set for the whole process.
    static void RouteProtocolLibrary(Writer write);

private:
    struct Kind {
        std::chrono::steady_clock::time_point ToldAt;
        int64_t Untold = 0;
    };

    /// Tells how many more came of each kind whose minute has passed.
    void TellTheUntold(std::chrono::steady_clock::time_point now);

    Writer _write;
    Clock _clock;
    std::mutex _mutex;
    std::map<std::string, Kind, std::less<>> _kinds;
    std::chrono::steady_clock::time_point _sweptAt;
};

} // namespace Corvel::Server
