/*
 * Measures a connection's recorded times against its limits and names the first bound passed.
 * Until the connection is secured only the handshake's bounds apply; afterwards the order of the
 * tests decides which reason is given when several have passed. Checking changes nothing here, so
 * the caller acts on the result.
 */
#include "server/http2/Deadlines.h"

#include "server/http2/Limits.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

Deadlines::Deadlines(Clock::time_point acceptedAt)
    : _acceptedAt(acceptedAt), _heardAt(acceptedAt), _activeAt(acceptedAt), _tookAt(acceptedAt), _shutAt(acceptedAt) {}

bool Deadlines::PastWholeHandshake(Clock::time_point now) const {
    return now - _acceptedAt >= Limits::HandshakeBesideTurns;
}

Deadlines::Clock::duration Deadlines::ShutFor(Clock::time_point now) const {
    // Counts from the later event: shut at 10 s with bytes last taken at 12 s gives 3 s at 15 s.
    return _shut ? now - std::max(_tookAt, _shutAt) : Clock::duration::zero();
}

Deadlines::Past Deadlines::Check(Clock::time_point now, const Holding& holding) const {
    if (!holding.Secured) {
        // The client's time alone: what waited for the server's turns is given back, within a bound of its own.
        const auto taken = now - _acceptedAt;
        // With 12 s since acceptance and 5 s of waiting, 7 s count against the first limit and 12
        // s against the second.
        return taken - _waitedForTurns < Limits::Handshake && taken < Limits::HandshakeBesideTurns ? Past::None
                                                                                                   : Past::Handshake;
    }
    if (_leavingAt && now - *_leavingAt >= Limits::Leaving) {
        return Past::Leaving;
    }
    if (!holding.Calls && !_leavingAt && now - _activeAt >= Limits::Idle) {
        return Past::Idle;
    }
    if (holding.PartCallAt && now - *holding.PartCallAt >= Limits::PartialCall) {
        return Past::PartialCall;
    }
    // A call that trickles in keeps renewing its last arrival, but not its beginning.
    if (holding.PartCallBegan && now - *holding.PartCallBegan >= Limits::WholeCall) {
        return Past::SlowCall;
    }
    if (holding.SettingsSentAt && now - *holding.SettingsSentAt >= Limits::SettingsAcknowledged) {
        return Past::Unacknowledged;
    }
    if (ShutFor(now) >= (holding.Crowded ? Limits::WindowReopens : Limits::ShutWindow)) {
        return Past::ShutWindow;
    }
    if (holding.Unsent && now - holding.SentAt >= Limits::Unread) {
        return Past::Unread;
    }
    return Past::None;
}

} // namespace Corvel::Server::Http2
