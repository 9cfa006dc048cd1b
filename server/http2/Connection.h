#pragma once

#include "server/core/Router.h"
#include "server/core/Standing.h"
#include "server/http2/CountedMemory.h"
#include "server/http2/Deadlines.h"
#include "server/http2/FrameHeads.h"
#include "server/http2/Misdeeds.h"
#include "server/http2/Session.h"
#include "server/http2/Stream.h"
#include "server/http2/Tls.h"

#include <nghttp2/nghttp2.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvel::Server::Http2 {

class Engine;
class Loop;

/// One client's TLS connection and its HTTP/2 session, on its loop's thread alone: it reads calls, hands each that
/// arrives whole to the workers, and sends their answers back, within the bounds of `Limits`.
class Connection {
public:
    using Clock = std::chrono::steady_clock;

    /// `lent`: what it borrowed of its network's standing as the door took it.
    Connection(Engine& engine, Loop& loop, std::uint64_t id, int descriptor, std::string source, std::string peer,
               Standing::Level lent);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::uint64_t Id() const { return _id; }
    int Descriptor() const { return _descriptor; }
    const std::string& Source() const { return _source; }
    /// The standing of its network when it came: its handshake's, before any session.
    Standing::Level NetworkLevel() const { return _networkLevel; }
    /// Whether its TLS handshake is done.
    bool Secured() const { return _secured; }
    /// Its handshake's bytes wait for the loop's turn from now, and their turn has come.
    void AwaitsTurn(Clock::time_point now) {
        _turnAskedAt = now;
        _awaitsTurn = true;
    }
    void TurnCame(Clock::time_point now) {
        _deadlines.WaitedForTurn(now - _turnAskedAt);
        _awaitsTurn = false;
    }

    /// Each returns false once the connection is to end.
    bool OnReadable();
    bool OnWritable();
    /// Takes the reply's body for the answer.
    bool Answer(std::int32_t stream, RawReply& reply, std::size_t requestBytes);
    bool Tick(Clock::time_point now);

    /// Whether the loop should wait for the socket to take bytes, or to bring some. It takes bytes while the session
    /// has more to send than one turn moves, not only when the socket held some back.
    bool WantsWrite() const {
        return _phase != Phase::Lingering && (_tls.Unsent() > 0 || (_phase < Phase::Closing && _session.Started() &&
                                                                    nghttp2_session_want_write(_session.Get()) != 0));
    }
    bool WantsRead() const;

    /// Tells the client that the connection ends now, with what it has sent so far: its calls that were not answered
    /// are refused as never run, so that it may send them again, and when the server stops, so are those handed to the
    /// workers, which answer no more.
    void Leave(std::uint32_t error, const char* why, bool stopping = false);
    /// Whether it waits for what no socket tells of: its source's calls in hand, which the workers' answers free, or
    /// the connections' memory, which holds back the calls that it has waiting.
    bool WaitsForTheEngine() const;
    /// Looks again at what it waits for; false once it is to end.
    bool Resume() { return Settle(); }

    // For the session's callbacks: what the library read from the client, and what it sent.
    int OnBeginHeaders(const nghttp2_frame& frame);
    int OnHeader(const nghttp2_frame& frame, std::string_view name, std::string_view value);
    int OnData(std::int32_t stream, std::string_view data);
    int OnFrame(const nghttp2_frame& frame);
    int OnSent(const nghttp2_frame& frame);
    int OnClose(std::int32_t stream);
    ssize_t OnAnswerWanted(Stream& stream, std::uint8_t* buffer, std::size_t length, std::uint32_t& flags);

private:
    /// How far the connection is on its way to its end.
    enum class Phase {
        Serving,
        /// Read no further, after a misdeed: the calls in hand are answered, then GOAWAY.
        Answering,
        /// GOAWAY is on its way out.
        Leaving,
        /// TLS's close_notify is.
        Closing,
        /// All is sent and the server's side shut: what the client still sends is read and dropped until it closes its
        /// own, so that a close with bytes unread does not reset what it has yet to read.
        Lingering,
    };

    bool Secure();
    bool Received(const char* plain, std::size_t length);
    /// Moves what the session has to send through TLS and to the socket; false when the connection failed.
    bool Flush();

    Stream* Find(std::int32_t id);
    void Arrived(Stream& stream);
    /// Whether a call may go to the workers now: not while answers wait behind windows that the client shut, nor past
    /// the calls that one connection has in hand at once, one when the client gives each new stream no window.
    bool MayHandOut() const;
    void HandOut(Stream& stream);
    /// Hands out the calls that wait, in the order they came, as far as it may: whether it did any.
    bool HandOutWaiting();
    /// Answers at once, before or instead of running the call.
    void Refuse(Stream& stream, StatusCode code, const std::string& text, const char* bound = nullptr);
    void RefuseCompressed(Stream& stream);
    void Submit(Stream& stream, StatusCode code, std::string message, RefusalReason reason, std::string out);
    /// Weighs the frames in what arrived: the count of bytes that the library may have, up to the frame past the
    /// bounds.
    std::size_t Weigh(std::string_view plain);
    /// The client did what only a hostile one does: said in the log, and the connection reads no more of it, answers
    /// the calls that arrived whole before, and ends.
    void Misdeed(const char* bound);
    /// Turns to answering what is in hand after a misdeed: the calls sent in part are refused, to be sent again
    /// elsewhere.
    void StopReading();
    /// Sends GOAWAY, after which the connection ends once all is out.
    void GoAway(std::uint32_t error, const char* why);
    /// Reads and drops what the client sends after the server's side is shut; false once the client closed its own.
    bool Linger();
    /// Whether the client can send no more of its calls sent in part until the workers answer the calls that hold the
    /// connection's window shut: their silence waits meanwhile, and the bound of a whole call does not, since what
    /// holds them back is the connection's own.
    bool HoldsPartCallsBack() const;
    /// The calls sent in part start the clock of their silence again.
    void RestartPartCalls(Clock::time_point now);
    /// Among the calls sent in part, when the one silent longest last sent some of itself, and when the oldest began.
    struct PartCalls {
        std::optional<Clock::time_point> LastAt;
        std::optional<Clock::time_point> BeganAt;
    };
    PartCalls PartCallTimes() const;
    void Forget(Stream& stream);
    /// It called or was answered just now.
    void Active(Clock::time_point now);
    /// Acknowledges what arrived once the requests in hand leave room for it.
    void Acknowledge();
    /// Sends what is ready and counts what the connection holds now; false once it is to end.
    bool Settle();
    /// Counts what the connection holds of its own now.
    void Recount();

    Engine& _engine;
    Loop& _loop;
    const std::uint64_t _id;
    const int _descriptor;
    const std::string _source;
    const std::string _peer;
    /// The standing of its network when it came, and the standing and account of the session that its last call showed
    /// and the server checked.
    const Standing::Level _networkLevel;
    Standing::Level _level = Standing::Level::None;
    std::string _account;
    CountedMemory _memory;
    Tls _tls;
    bool _secured = false;
    /// Whether the connections that may give way have heard that its client began its handshake.
    bool _spoke = false;
    bool _failed = false;
    Phase _phase = Phase::Serving;
    Deadlines _deadlines{Clock::now()};
    Clock::time_point _turnAskedAt;
    bool _awaitsTurn = false;
    FrameHeads _frames;
    Misdeeds _misdeeds;
    std::unordered_map<std::int32_t, std::unique_ptr<Stream>> _streams;
    /// After the streams, so that the library lets go of them first.
    Session _session;
    std::size_t _requestsInHand = 0;
    std::size_t _answersWaiting = 0;
    /// Bytes of requests that arrived and are not acknowledged yet, by stream in the order in which each began to wait.
    std::vector<std::pair<std::int32_t, std::size_t>> _unacknowledged;
    std::size_t _counted = 0;
    /// What it was last told to weigh, among those that may give way for memory.
    int _heft = 0;
    /// What it adds to the engine's light memory: all it holds while its heft is none.
    std::size_t _light = 0;
    std::size_t _lingered = 0;
    /// When the connections that may give way last heard that it called: they hear it once in `WhoGivesWay::IdleGrain`.
    Clock::time_point _activeAt = Clock::now();
    /// Whether the client has taken an answer whole, which shows that it reads.
    bool _tookAnAnswer = false;
    /// The newest stream that the client opened, as its frames are weighed.
    std::uint32_t _newestStream = 0;
    /// The stream that is refused as it opens, whose header list is counted still, and what it has decoded to.
    std::int32_t _refusing = 0;
    std::size_t _refusedHeaderBytes = 0;
    /// When the server's SETTINGS went out, until the client acknowledges them.
    std::optional<Clock::time_point> _settingsSentAt;
};

} // namespace Corvel::Server::Http2
