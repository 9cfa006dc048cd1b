#pragma once

#include "server/http2/FrameHeads.h"

#include <chrono>
#include <cstdint>

namespace Corvel::Server::Http2 {

/// What one client did that only a hostile one does, and its budget of frames that ask the server for work and carry
/// no call: PING, SETTINGS, RST_STREAM, PRIORITY, GOAWAY, a type that HTTP/2 does not know, DATA that carries nothing
/// and does not end its request, HEADERS for a stream that is refused, and WINDOW_UPDATE past the two, for the stream
/// and the connection, that each call and each DATA frame of an answer give the client cause to send, as far as
/// `Limits::WindowUpdatesOwed` are owed at once.
class Misdeeds {
public:
    using Clock = std::chrono::steady_clock;

    /// Weighs a frame as it arrives: false once the client sends such frames faster than a client does.
    bool Weigh(const FrameHeads::Head& frame, Clock::time_point now);
    /// The server sent a DATA frame, which the client may give the window of back on the stream and the connection.
    void SentData() { Owe(); }
    /// A stream was refused as it opened, past the calls that a connection may have open: false once the client opens
    /// such streams faster than a client sends frames that carry no call.
    bool Refused(Clock::time_point now) { return MayControl(now); }

    /// Records one; true for the first, which is the one said in the log.
    bool Record();
    bool Any() const { return _any; }

private:
    bool MayControl(Clock::time_point now);
    /// Two WINDOW_UPDATEs more that the client may send, for a stream and the connection.
    void Owe();

    bool _any = false;
    bool _started = false;
    double _controlTokens = 0;
    Clock::time_point _controlAt;
    std::uint64_t _windowUpdatesDue = 0;
};

} // namespace Corvel::Server::Http2
