#pragma once

#include <chrono>

namespace Corvel::Server::Http2 {

/// What one client did that only a hostile one does, and its budget of frames that ask for work and carry no call.
class Misdeeds {
public:
    using Clock = std::chrono::steady_clock;

    /// Whether the client may send one more frame that asks for work and carries no call.
    bool MayControl(Clock::time_point now);
    /// Records one; true for the first, which is the one said in the log.
    bool Record();
    bool Any() const { return _any; }

private:
    bool _any = false;
    bool _started = false;
    double _controlTokens = 0;
    Clock::time_point _controlAt;
};

} // namespace Corvel::Server::Http2
