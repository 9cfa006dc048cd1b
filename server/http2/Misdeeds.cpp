#include "server/http2/Misdeeds.h"

#include "server/http2/Limits.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

bool Misdeeds::Weigh(const FrameHeads::Head& frame, Clock::time_point now) {
    switch (frame.Type) {
    case FrameHeads::Headers:
        // A gRPC client opens the windows of each call's answer as it sends the call. One past the streams that a
        // connection may have open is weighed as it is refused.
        Owe();
        return true;
    case FrameHeads::Continuation:
    case FrameHeads::PushPromise:
        // Calls, whose streams and header lists have bounds of their own; a client's PUSH_PROMISE breaks HTTP/2.
        return true;
    case FrameHeads::Data:
        if (frame.Data > 0 || (frame.Flags & FrameHeads::EndStream) != 0) {
            return true;
        }
        break;
    case FrameHeads::WindowUpdate:
        if (_windowUpdatesDue > 0) {
            --_windowUpdatesDue;
            return true;
        }
        break;
    default:
        break;
    }
    return MayControl(now);
}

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

void Misdeeds::Owe() {
    _windowUpdatesDue = std::min(_windowUpdatesDue + 2, Limits::WindowUpdatesOwed);
}

bool Misdeeds::Record() {
    const bool first = !_any;
    _any = true;
    return first;
}

} // namespace Corvel::Server::Http2
