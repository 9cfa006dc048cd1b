#include "server/http2/Misdeeds.h"

#include "server/http2/Limits.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

bool Misdeeds::MayControl(Clock::time_point now) {
    if (!_started) {
        _started = true;
        _controlTokens = Limits::ControlBurst;
        _controlAt = now;
    }
    _controlTokens = std::min<double>(Limits::ControlBurst,
                                      _controlTokens + std::chrono::duration<double>(now - _controlAt).count() *
                                                           Limits::ControlPerSecond);
    _controlAt = now;
    if (_controlTokens < 1) {
        return false;
    }
    _controlTokens -= 1;
    return true;
}

bool Misdeeds::Record() {
    const bool first = !_any;
    _any = true;
    return first;
}

} // namespace Corvel::Server::Http2
