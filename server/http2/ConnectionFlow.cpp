// How much of its requests a connection takes in hand before its client is let send more, and the clocks of the calls
// sent in part.

#include "server/http2/Connection.h"
#include "server/http2/Limits.h"

#include <algorithm>

namespace Corvel::Server::Http2 {
namespace {

bool InPart(const Stream& stream) {
    return !stream.Dispatched && !stream.Answered && !stream.Waiting;
}

} // namespace

Connection::PartCalls Connection::PartCallTimes() const {
    PartCalls times;
    for (const auto& [id, stream] : _streams) {
        if (InPart(*stream)) {
            times.LastAt = std::min(times.LastAt.value_or(stream->ReceivedAt), stream->ReceivedAt);
            times.BeganAt = std::min(times.BeganAt.value_or(stream->BeganAt), stream->BeganAt);
        }
    }
    return times;
}

bool Connection::HoldsPartCallsBack() const {
    if (_unacknowledged.empty()) {
        return false;
    }
    std::size_t partBytes = 0;
    bool any = false;
    for (const auto& [id, stream] : _streams) {
        if (InPart(*stream)) {
            partBytes += stream->BodyInHand;
            any = true;
        }
    }
    return any && _requestsInHand > partBytes;
}

void Connection::RestartPartCalls(Clock::time_point now) {
    // Their silence is the server's while it reads none of them; the time since each began is not, since what holds
    // them back is the connection's own calls.
    for (auto& [id, stream] : _streams) {
        if (InPart(*stream)) {
            stream->ReceivedAt = now;
        }
    }
}

void Connection::Acknowledge() {
    if (!_session.Started() || _phase >= Phase::Leaving) {
        return;
    }
    std::size_t done = 0;
    for (; done < _unacknowledged.size() && _requestsInHand <= Limits::RequestsInHandBytes; ++done) {
        const auto [id, bytes] = _unacknowledged[done];
        if (nghttp2_session_consume(_session.Get(), id, bytes) != 0) {
            // Past the library's memory alone: the connection cannot go on.
            _failed = true;
            break;
        }
    }
    _unacknowledged.erase(_unacknowledged.begin(), _unacknowledged.begin() + static_cast<std::ptrdiff_t>(done));
}

void Connection::StopReading() {
    _phase = Phase::Answering;
    _deadlines.Leaving(Clock::now());
    for (const auto& [id, stream] : _streams) {
        if (!stream->Dispatched && !stream->Answered && !stream->Waiting &&
            nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, id, NGHTTP2_REFUSED_STREAM) != 0) {
            _failed = true;
        }
    }
}

} // namespace Corvel::Server::Http2
