/*
 * Carries a connection through its phases to the shut of its socket. Tick weighs the deadlines and
 * the memory held, then passes to Settle, which flushes, hands out waiting calls and moves the
 * phase on. The phases are compared by their order in the enum, so a new one must stand where it
 * falls in time. A false from Tick or Settle means that the connection is to end, and the
 * destructor gives back what it had counted in the engine.
 */
#include "server/http2/Connection.h"

#include "server/http2/Engine.h"
#include "server/http2/Limits.h"
#include "server/http2/Loop.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Corvel::Server::Http2 {
namespace {

/// Whether the client's bytes wait in the socket, unread.
bool BytesWait(int descriptor) {
    // A failed query counts as no bytes waiting, so the handshake's deadline then holds.
    int waiting = 0;
    return ioctl(descriptor, FIONREAD, &waiting) == 0 && waiting > 0;
}

} // namespace

Connection::Connection(Engine& engine, Loop& loop, std::uint64_t id, int descriptor, std::string source,
                       std::string peer, Standing::Level lent)
    : _engine(engine),
      _loop(loop),
      _id(id),
      _descriptor(descriptor),
      _source(std::move(source)),
      _peer(std::move(peer)),
      _networkLevel(lent),
      _memory(engine.Memory()),
      _tls(engine.Tls()) {
    _engine.Shaking(1);
    Recount();
}

Connection::~Connection() {
    if (!_secured) {
        _engine.Shaking(-1);
    }
    // The job shares this flag with its stream, so the flag can still be read once the stream is
    // gone.
    for (auto& [id, stream] : _streams) {
        if (stream->Cancelled) {
            stream->Cancelled->store(true);
        }
    }
    close(_descriptor);
    _engine.LightMemory().fetch_sub(static_cast<std::int64_t>(_light), std::memory_order_relaxed);
}

bool Connection::WaitsForTheEngine() const {
    if (_failed || _phase != Phase::Serving) {
        return false;
    }
    return _engine.Calls().IsFull(_source) ||
           (_engine.IsOver() && std::ranges::any_of(_streams, [](const auto& each) { return each.second->Waiting; }));
}

// Reading stops while answers or TLS bytes pile up or the source has its fill of calls, which
// holds the client back instead of letting memory grow. Before the session starts, the handshake
// still needs reading. Lingering skips these bounds, since what it reads is dropped.
bool Connection::WantsRead() const {
    if (_phase == Phase::Lingering) {
        return !_failed;
    }
    return !_failed && _phase == Phase::Serving && _answersWaiting <= Limits::AnswersWaitingBytes &&
           _tls.Unsent() <= Limits::UnsentBytes && !_engine.Calls().IsFull(_source) &&
           (!_session.Started() || nghttp2_session_want_read(_session.Get()) != 0);
}

void Connection::Misdeed(const char* bound) {
    if (_misdeeds.Record()) {
        _engine.Say(fmt::format("the backend ended a connection that sent {}", bound));
    }
}

void Connection::GoAway(std::uint32_t error, const char* why) {
    _phase = Phase::Leaving;
    // This queues the frame alone, and a flush must follow. The last stream id tells the client
    // that its calls above it were not processed and may be sent again.
    if (nghttp2_submit_goaway(_session.Get(), NGHTTP2_FLAG_NONE,
                              nghttp2_session_get_last_proc_stream_id(_session.Get()), error,
                              reinterpret_cast<const std::uint8_t*>(why), std::strlen(why)) != 0) {
        _failed = true;
    }
}

// One try at a farewell: what the socket does not take at once is not waited for, and _failed is
// set at the end either way. A connection in Leaving or later has had its GOAWAY, so it gets no
// second one.
void Connection::Leave(std::uint32_t error, const char* why, bool stopping) {
    if (_session.Started() && !_failed && _phase < Phase::Leaving) {
        for (const auto& [id, stream] : _streams) {
            // Not run, or never to be: it may go again on another connection.
            if (!stream->Answered && (stopping || !stream->Dispatched) &&
                nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, id, NGHTTP2_REFUSED_STREAM) != 0) {
                _failed = true;
                return;
            }
        }
        GoAway(error, why);
        if (Flush() && !WantsWrite() && nghttp2_session_want_write(_session.Get()) == 0) {
            // All of it went at once: the client hears the end as TLS has it.
            _tls.CloseNotify();
            _tls.Send(_descriptor);
            shutdown(_descriptor, SHUT_WR);
        }
    }
    _failed = true;
}

bool Connection::Tick(Clock::time_point now) {
    PartCalls partCalls;
    if (_phase == Phase::Serving) {
        const bool heldBack = HoldsPartCallsBack();
        if (heldBack) {
            // Done again at each held-back tick, so that once the client may send, its silence
            // counts from the last such tick. BeganAt is kept, so the bound of a whole call still
            // runs.
            RestartPartCalls(now);
        }
        partCalls = PartCallTimes();
        if (heldBack) {
            partCalls.LastAt.reset();
        }
    }
    // Past Serving the client's frames are no longer read, so its acknowledgement of the settings
    // could not be seen and is not waited for.
    const Deadlines::Holding holding{.Secured = _secured,
                                     .Calls = !_streams.empty(),
                                     .PartCallAt = partCalls.LastAt,
                                     .PartCallBegan = partCalls.BeganAt,
                                     .SettingsSentAt = _phase == Phase::Serving ? _settingsSentAt : std::nullopt,
                                     .Crowded = _engine.IsOver(),
                                     .Unsent = _phase != Phase::Lingering && _tls.Unsent() > 0,
                                     .SentAt = _tls.SentAt()};
    switch (_deadlines.Check(now, holding)) {
    case Deadlines::Past::None:
        break;
    case Deadlines::Past::Handshake:
        if (!_awaitsTurn && !_deadlines.PastWholeHandshake(now) && BytesWait(_descriptor)) {
            // The client has spoken, and its loop has yet to see it: the time since its bytes arrived is the
            // server's, as the read will tell. One that waits for its turn among other handshakes waits as before.
            break;
        }
        _engine.Say(fmt::format("the backend let go a connection that did not finish its TLS handshake within {} s of "
                                "its own time",
                                std::chrono::seconds(Limits::Handshake).count()));
        return false;
    case Deadlines::Past::Leaving:
        return false;
    case Deadlines::Past::Idle:
        GoAway(NGHTTP2_NO_ERROR, "idle");
        // The GOAWAY goes out in the Settle below; from here the leaving bound runs for a client
        // that does not take it.
        _deadlines.Leaving(now);
        break;
    case Deadlines::Past::PartialCall:
        _engine.Say("the backend ended a connection that sent part of a call and then nothing");
        return false;
    case Deadlines::Past::SlowCall:
        _engine.Say(fmt::format("the backend ended a connection that took more than {} s to send a call",
                                std::chrono::seconds(Limits::WholeCall).count()));
        return false;
    case Deadlines::Past::Unacknowledged:
        _engine.Say("the backend ended a connection that did not acknowledge its settings");
        return false;
    case Deadlines::Past::ShutWindow:
        _engine.Say("the backend ended a connection whose client kept its answers out with a shut window");
        return false;
    case Deadlines::Past::Unread:
        _engine.Say("the backend ended a connection whose client read nothing for 10 s");
        return false;
    }
    if (!_secured || _phase == Phase::Lingering) {
        return true;
    }
    if (_memory.Held() > Limits::ConnectionBytes) {
        _engine.Say(
            fmt::format("the backend ended a connection that held more than {} MiB", Limits::ConnectionBytes >> 20));
        return false;
    }
    // Before Settle, so that whatever this queues for the client goes out in the same flush.
    Acknowledge();
    return Settle();
}

bool Connection::Settle() {
    bool flushed = Flush();
    // What the session holds back once it has sent all it may, the client's windows hold; the rest, the socket.
    _deadlines.Shut(_answersWaiting > 0 && _session.Started() && nghttp2_session_want_write(_session.Get()) == 0,
                    Clock::now());
    if (flushed && HandOutWaiting()) {
        // HandOut answers busy at once when the queue refuses a call, and that answer needs a
        // flush of its own.
        flushed = Flush();
    }
    if (flushed && _phase == Phase::Answering && _streams.empty()) {
        // Every call in hand is answered and its answer out.
        GoAway(NGHTTP2_ENHANCE_YOUR_CALM, "past the backend's bounds");
        // GoAway moved the phase to Leaving, so the switch below may go on to close_notify in this
        // same call.
        flushed = Flush();
    }
    Recount();
    if (!flushed || _failed) {
        return false;
    }
    if (!_session.Started()) {
        return true;
    }
    const bool sending = WantsWrite() || nghttp2_session_want_write(_session.Get()) != 0;
    switch (_phase) {
    case Phase::Serving:
        // Once the client went away, the session has nothing left to do.
        return sending || nghttp2_session_want_read(_session.Get()) != 0;
    case Phase::Answering:
    case Phase::Lingering:
        return true;
    case Phase::Leaving:
        if (sending) {
            return true;
        }
        // All is out: TLS's last word, then the server's side shuts once the socket has taken it.
        _tls.CloseNotify();
        // From Closing on, WantsWrite asks after TLS's bytes alone and no longer after the
        // session.
        _phase = Phase::Closing;
        if (!_tls.Send(_descriptor)) {
            return false;
        }
        [[fallthrough]];
    case Phase::Closing:
        // If the socket held close_notify back, the phase stays Closing and a later Settle tries
        // again. SHUT_WR leaves the reading side open, which Lingering needs.
        if (!WantsWrite()) {
            shutdown(_descriptor, SHUT_WR);
            _phase = Phase::Lingering;
        }
        return true;
    }
    return true;
}

} // namespace Corvel::Server::Http2
