#include "server/http2/Connection.h"

#include "server/core/WhoGivesWay.h"
#include "server/http2/CallQueue.h"
#include "server/http2/Engine.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Limits.h"
#include "server/http2/Loop.h"

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Corvel::Server::Http2 {
namespace {

constexpr std::size_t ReadChunk = 16 * 1024;
/// Reads of one connection before the loop turns to the others.
constexpr int ReadsInTurn = 4;
/// A stream's place in the table of streams and its flag of cancellation, beside the stream itself.
constexpr std::size_t StreamOverheadBytes = sizeof(Stream) + 64;

/// What a text holds apart from itself.
std::size_t HeapBytes(const std::string& text) {
    static const std::size_t inside = std::string().capacity();
    return text.capacity() > inside ? text.capacity() + 1 : 0;
}

/// What a stream holds beyond the bytes of its request and answer, which are counted as they arrive and wait.
std::size_t StreamBytes(const Stream& stream) {
    std::size_t bytes = StreamOverheadBytes;
    for (const std::string* text :
         {&stream.Method, &stream.Path, &stream.ContentType, &stream.Authorization, &stream.Encoding, &stream.Timeout,
          &stream.Status, &stream.Message, &stream.Reason}) {
        bytes += HeapBytes(*text);
    }
    bytes += stream.Body.Capacity() - std::min(stream.Body.Capacity(), stream.BodyInHand);
    bytes += HeapBytes(stream.Out) - std::min(HeapBytes(stream.Out), stream.Out.size() - stream.Taken);
    return bytes;
}

/// Reads what the socket holds, and says when the last of it arrived, where the system tells (`SO_TIMESTAMPNS`).
ssize_t ReadArrived(int descriptor, char* buffer, std::size_t size,
                    std::optional<Connection::Clock::time_point>& arrivedAt) {
    iovec part{.iov_base = buffer, .iov_len = size};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(timespec))> control{};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    const ssize_t got = recvmsg(descriptor, &message, 0);
    if (got <= 0) {
        return got;
    }
    for (cmsghdr* each = CMSG_FIRSTHDR(&message); each != nullptr; each = CMSG_NXTHDR(&message, each)) {
        if (each->cmsg_level != SOL_SOCKET || each->cmsg_type != SCM_TIMESTAMPNS) {
            continue;
        }
        timespec at{};
        std::memcpy(&at, CMSG_DATA(each), sizeof(at));
        // The system tells the wall clock's time: what passed since is taken from the steady clock's now.
        const auto ago = std::chrono::system_clock::now().time_since_epoch() -
                         (std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec));
        arrivedAt = Connection::Clock::now() -
                    std::chrono::duration_cast<Connection::Clock::duration>(std::max(ago, decltype(ago)::zero()));
    }
    return got;
}

/// Whether the client's bytes wait in the socket, unread.
bool BytesWait(int descriptor) {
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

bool Connection::WantsRead() const {
    if (_phase == Phase::Lingering) {
        return !_failed;
    }
    return !_failed && _phase == Phase::Serving && _answersWaiting <= Limits::AnswersWaitingBytes &&
           _tls.Unsent() <= Limits::UnsentBytes && !_engine.Calls().IsFull(_source) &&
           (!_session.Started() || nghttp2_session_want_read(_session.Get()) != 0);
}

bool Connection::OnReadable() {
    if (_phase == Phase::Lingering) {
        return Linger();
    }
    std::array<char, ReadChunk> buffer{};
    for (int turn = 0; turn < ReadsInTurn && WantsRead(); ++turn) {
        // Until it is secured, when its bytes arrived tells the client's time from the server's: its socket has the
        // system stamp their arrival, as the door's listening socket that it came from does.
        std::optional<Clock::time_point> arrivedAt;
        const ssize_t got = _secured ? read(_descriptor, buffer.data(), buffer.size())
                                     : ReadArrived(_descriptor, buffer.data(), buffer.size(), arrivedAt);
        if (got == 0) {
            return false;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                break;
            }
            return false;
        }
        if (!_secured) {
            // What they waited before the loop saw them was the server's time: a busy loop may see a new
            // connection's bytes long after they came.
            _deadlines.Heard(arrivedAt.value_or(_turnAskedAt), _turnAskedAt, Clock::now());
        }
        _tls.Take(buffer.data(), static_cast<std::size_t>(got));
        if (!_secured && !_spoke) {
            // A client that has begun its handshake outlasts one that only connected.
            _spoke = true;
            _loop.TellReached(_id, WhoGivesWay::Progress::Spoke);
        }
        if (!_secured && !Secure()) {
            return false;
        }
        while (_secured && !_failed && _phase == Phase::Serving) {
            const int plain = _tls.Read(buffer.data(), buffer.size());
            if (plain < 0) {
                return false;
            }
            if (plain == 0) {
                break;
            }
            if (!Received(buffer.data(), static_cast<std::size_t>(plain))) {
                return false;
            }
        }
        Acknowledge();
    }
    return Settle();
}

bool Connection::OnWritable() {
    return Settle();
}

bool Connection::Secure() {
    switch (_tls.Secure()) {
    case Tls::Handshake::Waiting:
        return Flush();
    case Tls::Handshake::Failed:
        // With TLS's alert, which tells the client why.
        _tls.Send(_descriptor);
        return false;
    case Tls::Handshake::Secured:
        break;
    }
    _secured = true;
    const int off = 0;
    setsockopt(_descriptor, SOL_SOCKET, SO_TIMESTAMPNS, &off, sizeof(off));
    _engine.Shaking(-1);
    _loop.TellReached(_id, WhoGivesWay::Progress::Secured);
    // Its settings go out with the first bytes that it sends, now.
    _settingsSentAt = Clock::now();
    return _session.Start(*this, _memory.Allocator());
}

bool Connection::Received(const char* plain, std::size_t length) {
    const auto weighed = Weigh({plain, length});
    const auto used = nghttp2_session_mem_recv(_session.Get(), reinterpret_cast<const std::uint8_t*>(plain), weighed);
    if (used < 0) {
        if (used == NGHTTP2_ERR_FLOODED) {
            Misdeed("control frames that it does not read the answers to");
        } else if (used != NGHTTP2_ERR_BAD_CLIENT_MAGIC) {
            _engine.Say(fmt::format("the backend ended a connection that broke HTTP/2 ({})",
                                    nghttp2_strerror(static_cast<int>(used))));
        }
        return false;
    }
    if (_misdeeds.Any() && _phase == Phase::Serving) {
        StopReading();
    }
    return !_failed;
}

std::size_t Connection::Weigh(std::string_view plain) {
    const auto now = Clock::now();
    // The streams that these bytes open, which the library has yet to see.
    std::size_t opening = 0;
    return _frames.Read(plain, [&](const FrameHeads::Head& frame) {
        bool weighed = _misdeeds.Weigh(frame, now);
        if (weighed && frame.Type == FrameHeads::Headers && frame.Stream > _newestStream) {
            _newestStream = frame.Stream;
            // Past the calls that a connection may have open, the library refuses it unheard, its header list decoded
            // and dropped: work that carries no call.
            if (_streams.size() + ++opening > Limits::StreamsPerConnection) {
                weighed = _misdeeds.Refused(now);
            }
        }
        if (weighed) {
            return true;
        }
        Misdeed("frames that ask for work and carry no call faster than a client sends them");
        return false;
    });
}

bool Connection::Flush() {
    // Nothing follows TLS's close_notify.
    while (_session.Started() && _phase < Phase::Closing && _tls.Unsent() < Limits::UnsentBytes) {
        const std::uint8_t* data = nullptr;
        const auto length = nghttp2_session_mem_send(_session.Get(), &data);
        if (length < 0) {
            return false;
        }
        if (length == 0) {
            break;
        }
        if (!_tls.Write(data, static_cast<std::size_t>(length))) {
            return false;
        }
    }
    return _tls.Send(_descriptor);
}

Stream* Connection::Find(std::int32_t id) {
    const auto found = _streams.find(id);
    return found == _streams.end() ? nullptr : found->second.get();
}

int Connection::OnBeginHeaders(const nghttp2_frame& frame) {
    if (frame.hd.type != NGHTTP2_HEADERS || frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    const auto now = Clock::now();
    if (_streams.size() >= Limits::StreamsPerConnection || _misdeeds.Any()) {
        // Its header list decodes all the same, and is bounded as a call's is.
        _refusing = frame.hd.stream_id;
        _refusedHeaderBytes = 0;
        return nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, frame.hd.stream_id,
                                         NGHTTP2_REFUSED_STREAM) == 0
                   ? 0
                   : NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    auto stream = std::make_unique<Stream>();
    stream->Id = frame.hd.stream_id;
    stream->ReceivedAt = now;
    stream->BeganAt = now;
    nghttp2_session_set_stream_user_data(_session.Get(), stream->Id, stream.get());
    _streams.emplace(stream->Id, std::move(stream));
    return 0;
}

int Connection::OnHeader(const nghttp2_frame& frame, std::string_view name, std::string_view value) {
    Stream* stream = Find(frame.hd.stream_id);
    std::size_t* counted = stream != nullptr                 ? &stream->HeaderBytes
                           : frame.hd.stream_id == _refusing ? &_refusedHeaderBytes
                                                             : nullptr;
    if (counted == nullptr) {
        return 0;
    }
    // Trailers of a request too, which the server reads nothing of.
    *counted += name.size() + value.size() + 32;
    if (*counted > Limits::HeaderListBytes) {
        Misdeed("a header list past its bound");
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
    }
    if (stream == nullptr || frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    if (name == ":method") {
        stream->Method = value;
    } else if (name == ":path") {
        stream->Path = value;
    } else if (name == "content-type") {
        stream->ContentType = value;
    } else if (name == "authorization") {
        stream->Authorization = value;
    } else if (name == "grpc-encoding") {
        stream->Encoding = value;
    } else if (name == "grpc-timeout") {
        stream->Timeout = value;
    }
    return 0;
}

int Connection::OnData(std::int32_t id, std::string_view data) {
    // One entry a stream, however many frames its bytes came in.
    if (const auto waiting = std::ranges::find(_unacknowledged, id, &std::pair<std::int32_t, std::size_t>::first);
        waiting != _unacknowledged.end()) {
        waiting->second += data.size();
    } else {
        _unacknowledged.emplace_back(id, data.size());
    }
    Stream* stream = Find(id);
    if (stream == nullptr || stream->Answered || stream->Dispatched || _misdeeds.Any()) {
        return 0;
    }
    stream->ReceivedAt = Clock::now();
    if (stream->Body.Size() + data.size() > Limits::RequestBytes + GrpcWire::PrefixBytes) {
        // A game may mean it: the connection goes on, and what else comes of this request is dropped.
        _engine.Say("the backend refused a request past the size of a message");
        stream->ResetAfterAnswer = true;
        Refuse(*stream, StatusCode::ResourceExhausted,
               fmt::format("The request is larger than the {} bytes that the server takes.", Limits::RequestBytes));
        return 0;
    }
    stream->Body.Append(data);
    stream->BodyInHand += data.size();
    _requestsInHand += data.size();
    return 0;
}

int Connection::OnFrame(const nghttp2_frame& frame) {
    if (frame.hd.type == NGHTTP2_SETTINGS && (frame.hd.flags & NGHTTP2_FLAG_ACK) != 0) {
        _settingsSentAt.reset();
    }
    if (frame.hd.type != NGHTTP2_HEADERS && frame.hd.type != NGHTTP2_DATA) {
        return 0;
    }
    Stream* stream = Find(frame.hd.stream_id);
    // After a misdeed a call that arrives whole is refused with those sent in part.
    if (stream == nullptr || stream->Answered || stream->Dispatched || _misdeeds.Any()) {
        return 0;
    }
    if (frame.hd.type == NGHTTP2_HEADERS) {
        stream->ReceivedAt = Clock::now();
    }
    if ((frame.hd.flags & NGHTTP2_FLAG_END_STREAM) != 0) {
        Arrived(*stream);
    } else if (frame.hd.type == NGHTTP2_HEADERS && !stream->Encoding.empty() && stream->Encoding != "identity") {
        // Refused before its message comes, which is not kept.
        stream->ResetAfterAnswer = true;
        RefuseCompressed(*stream);
    }
    return 0;
}

int Connection::OnClose(std::int32_t id) {
    if (Stream* stream = Find(id)) {
        Forget(*stream);
    }
    return 0;
}

void Connection::Arrived(Stream& stream) {
    if (stream.Method != "POST" || !stream.ContentType.starts_with("application/grpc")) {
        Refuse(stream, StatusCode::Unimplemented, "This server answers gRPC calls alone.");
        return;
    }
    std::string body = stream.Body.Take();
    const auto message = GrpcWire::Unframed(body);
    if (!message) {
        Refuse(stream, StatusCode::Internal, "The call carried no readable request.",
               "a call without a message in its frame");
        return;
    }
    if (message->Compressed || (!stream.Encoding.empty() && stream.Encoding != "identity")) {
        RefuseCompressed(stream);
        return;
    }
    // The message is what follows the head of its frame.
    body.erase(0, GrpcWire::PrefixBytes);
    stream.Request = std::move(body);
    stream.ArrivedAt = Clock::now();
    // In turn after those that wait already.
    if (MayHandOut() && std::ranges::none_of(_streams, [](const auto& each) { return each.second->Waiting; })) {
        HandOut(stream);
    } else {
        stream.Waiting = true;
    }
}

bool Connection::MayHandOut() const {
    // Past the bound, what a client that has yet to show that it reads asks for waits until those that hold most have
    // given way.
    if (_deadlines.AnswersShut() || (!_tookAnAnswer && _engine.IsOver())) {
        return false;
    }
    const auto inHand = std::ranges::count_if(_streams, [](const auto& each) {
        const Stream& stream = *each.second;
        return (stream.Dispatched && !stream.Answered) || stream.Taken < stream.Out.size();
    });
    // With no window for a new stream, every answer waits for the client to open one; and while the connections hold
    // more than they may, none holds more than the answer that it waits for: one at a time, as a connection that has
    // yet to show that it reads has while they hold more than half.
    const bool one = _engine.IsOver() || (!_tookAnAnswer && _engine.IsFilling()) ||
                     nghttp2_session_get_remote_settings(_session.Get(), NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE) == 0;
    return inHand < (one ? 1 : Limits::CallsAtOnce);
}

bool Connection::HandOutWaiting() {
    std::vector<std::int32_t> waiting;
    for (const auto& [id, stream] : _streams) {
        if (stream->Waiting) {
            waiting.push_back(id);
        }
    }
    std::ranges::sort(waiting);
    bool any = false;
    for (const auto id : waiting) {
        Stream* stream = Find(id);
        if (stream == nullptr) {
            continue;
        }
        if (!MayHandOut()) {
            break;
        }
        HandOut(*stream);
        any = true;
    }
    return any;
}

void Connection::HandOut(Stream& stream) {
    stream.Waiting = false;
    const auto now = Clock::now();
    Job job{.Back = &_loop,
            .Connection = _id,
            .Stream = stream.Id,
            .Source = _source,
            .Asker = _account,
            .Path = stream.Path,
            .InLane = _engine.LaneOf(stream.Path),
            .Level = std::max(_level, _networkLevel),
            .Authorization = stream.Authorization,
            .Peer = _peer,
            .Body = std::move(stream.Request),
            .Counted = stream.BodyInHand,
            .Cancelled = std::make_shared<std::atomic<bool>>(false)};
    if (const auto timeout = GrpcWire::Timeout(stream.Timeout, Limits::LongestDeadline)) {
        job.Deadline = stream.ArrivedAt + std::chrono::duration_cast<Clock::duration>(*timeout);
    }
    stream.Cancelled = job.Cancelled;
    if (!_engine.Calls().Push(std::move(job))) {
        _engine.Say("the backend answers busy to calls of an address past what it may have waiting at once");
        Refuse(stream, StatusCode::Unavailable, BusyText);
        return;
    }
    stream.Dispatched = true;
    stream.BodyInHand = 0;
    Active(now);
}

void Connection::Active(Clock::time_point now) {
    _deadlines.Active(now);
    // Told no more often than it is told apart, so that a crowd's calls leave the lock that every loop shares alone.
    if (now - _activeAt >= WhoGivesWay::IdleGrain) {
        _activeAt = now;
        _loop.TellActive(_id, now);
    }
}

void Connection::Forget(Stream& stream) {
    // Its answer went out whole: the client reads what it asks for.
    _tookAnAnswer = _tookAnAnswer || (stream.Answered && stream.Taken == stream.Out.size());
    if (stream.Dispatched && !stream.Answered && stream.Cancelled) {
        stream.Cancelled->store(true);
    }
    _requestsInHand -= std::min(_requestsInHand, stream.BodyInHand);
    _answersWaiting -= std::min(_answersWaiting, stream.Out.size() - stream.Taken);
    _streams.erase(stream.Id);
}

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

void Connection::Misdeed(const char* bound) {
    if (_misdeeds.Record()) {
        _engine.Say(fmt::format("the backend ended a connection that sent {}", bound));
    }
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

void Connection::GoAway(std::uint32_t error, const char* why) {
    _phase = Phase::Leaving;
    if (nghttp2_submit_goaway(_session.Get(), NGHTTP2_FLAG_NONE,
                              nghttp2_session_get_last_proc_stream_id(_session.Get()), error,
                              reinterpret_cast<const std::uint8_t*>(why), std::strlen(why)) != 0) {
        _failed = true;
    }
}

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

bool Connection::Linger() {
    std::array<char, ReadChunk> buffer{};
    for (int turn = 0; turn < ReadsInTurn; ++turn) {
        const ssize_t got = read(_descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return false;
        }
        if (got < 0 && errno != EINTR) {
            return errno == EAGAIN;
        }
        _lingered += static_cast<std::size_t>(std::max<ssize_t>(got, 0));
        if (_lingered > Limits::LingerBytes) {
            return false;
        }
    }
    return true;
}

bool Connection::Tick(Clock::time_point now) {
    PartCalls partCalls;
    if (_phase == Phase::Serving) {
        const bool heldBack = HoldsPartCallsBack();
        if (heldBack) {
            RestartPartCalls(now);
        }
        partCalls = PartCallTimes();
        if (heldBack) {
            partCalls.LastAt.reset();
        }
    }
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
    Acknowledge();
    return Settle();
}

bool Connection::Settle() {
    bool flushed = Flush();
    // What the session holds back once it has sent all it may, the client's windows hold; the rest, the socket.
    _deadlines.Shut(_answersWaiting > 0 && _session.Started() && nghttp2_session_want_write(_session.Get()) == 0,
                    Clock::now());
    if (flushed && HandOutWaiting()) {
        flushed = Flush();
    }
    if (flushed && _phase == Phase::Answering && _streams.empty()) {
        // Every call in hand is answered and its answer out.
        GoAway(NGHTTP2_ENHANCE_YOUR_CALM, "past the backend's bounds");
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
        _phase = Phase::Closing;
        if (!_tls.Send(_descriptor)) {
            return false;
        }
        [[fallthrough]];
    case Phase::Closing:
        if (!WantsWrite()) {
            shutdown(_descriptor, SHUT_WR);
            _phase = Phase::Lingering;
        }
        return true;
    }
    return true;
}

void Connection::Recount() {
    std::size_t own = Limits::TlsBytes + _requestsInHand + _answersWaiting + _tls.UnsentCapacity() +
                      _unacknowledged.capacity() * sizeof(_unacknowledged.front()) +
                      _streams.bucket_count() * sizeof(void*);
    for (const auto& [id, stream] : _streams) {
        own += StreamBytes(*stream);
    }
    if (own > _counted) {
        _memory.Add(own - _counted);
    } else {
        _memory.Remove(_counted - own);
    }
    _counted = own;
    if (const int heft = WhoGivesWay::HeftOf(_memory.Held()); heft != _heft) {
        _heft = heft;
        _engine.Ways().Holds(_id, heft);
    }
    const std::size_t light = _heft == 0 ? _memory.Held() : 0;
    _engine.LightMemory().fetch_add(static_cast<std::int64_t>(light) - static_cast<std::int64_t>(_light),
                                    std::memory_order_relaxed);
    _light = light;
}

} // namespace Corvel::Server::Http2
