#include "server/http2/Connection.h"

#include "server/core/WhoGivesWay.h"
#include "server/http2/CallQueue.h"
#include "server/http2/Engine.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Limits.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace Corvel::Server::Http2 {
namespace {

constexpr std::size_t ReadChunk = 16 * 1024;
/// Reads of one connection before the loop turns to the others.
constexpr int ReadsInTurn = 4;

} // namespace

Connection::Connection(Engine& engine, Loop& loop, std::uint64_t id, int descriptor, std::string source,
                       std::string peer)
    : _engine(engine),
      _loop(loop),
      _id(id),
      _descriptor(descriptor),
      _source(std::move(source)),
      _peer(std::move(peer)),
      _memory(engine.Memory()),
      _tls(engine.Tls()) {
    Recount();
}

Connection::~Connection() {
    for (auto& [id, stream] : _streams) {
        if (stream->Cancelled) {
            stream->Cancelled->store(true);
        }
    }
    close(_descriptor);
}

bool Connection::WantsRead() const {
    return !_failed && _answersWaiting <= Limits::AnswersWaitingBytes && _tls.Unsent() <= Limits::UnsentBytes &&
           !_engine.Calls().IsFull(_source) && (!_session.Started() || nghttp2_session_want_read(_session.Get()) != 0);
}

bool Connection::OnReadable() {
    std::array<char, ReadChunk> buffer{};
    for (int turn = 0; turn < ReadsInTurn && WantsRead(); ++turn) {
        const ssize_t got = read(_descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return false;
        }
        if (got > 0) {
            _deadlines.Received(Clock::now());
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
        _tls.Take(buffer.data(), static_cast<std::size_t>(got));
        if (!_secured && !Secure()) {
            return false;
        }
        while (_secured && !_failed) {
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
        return false;
    case Tls::Handshake::Secured:
        break;
    }
    _secured = true;
    _engine.Ways().Reached(_id, WhoGivesWay::Progress::Secured);
    return _session.Start(*this, _memory.Allocator());
}

bool Connection::Received(const char* plain, std::size_t length) {
    const auto used = nghttp2_session_mem_recv(_session.Get(), reinterpret_cast<const std::uint8_t*>(plain), length);
    if (used < 0) {
        if (used == NGHTTP2_ERR_FLOODED) {
            Misdeed("control frames that it does not read the answers to");
        } else if (used != NGHTTP2_ERR_BAD_CLIENT_MAGIC) {
            _engine.Say(fmt::format("the backend ended a connection that broke HTTP/2 ({})",
                                    nghttp2_strerror(static_cast<int>(used))));
        }
        return false;
    }
    if (_misdeeds.Any()) {
        Leave(NGHTTP2_ENHANCE_YOUR_CALM, "past the backend's bounds");
        return false;
    }
    return !_failed;
}

bool Connection::Flush() {
    while (_session.Started() && _tls.Unsent() < Limits::UnsentBytes) {
        const std::uint8_t* data = nullptr;
        const auto length = nghttp2_session_mem_send(_session.Get(), &data);
        if (length < 0) {
            return false;
        }
        if (length == 0) {
            break;
        }
        _tls.Write(data, static_cast<std::size_t>(length));
    }
    if (!_tls.Send(_descriptor)) {
        return false;
    }
    return !_session.Started() || nghttp2_session_want_read(_session.Get()) != 0 ||
           nghttp2_session_want_write(_session.Get()) != 0 || WantsWrite();
}

Stream* Connection::Find(std::int32_t id) {
    const auto found = _streams.find(id);
    return found == _streams.end() ? nullptr : found->second.get();
}

int Connection::OnBeginHeaders(const nghttp2_frame& frame) {
    if (frame.hd.type != NGHTTP2_HEADERS || frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    if (_streams.size() >= Limits::StreamsPerConnection) {
        nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, frame.hd.stream_id, NGHTTP2_REFUSED_STREAM);
        return 0;
    }
    auto stream = std::make_unique<Stream>();
    stream->Id = frame.hd.stream_id;
    nghttp2_session_set_stream_user_data(_session.Get(), stream->Id, stream.get());
    _streams.emplace(stream->Id, std::move(stream));
    return 0;
}

int Connection::OnHeader(const nghttp2_frame& frame, std::string_view name, std::string_view value) {
    Stream* stream = Find(frame.hd.stream_id);
    if (stream == nullptr) {
        return 0;
    }
    // Trailers of a request too, which the server reads nothing of.
    stream->HeaderBytes += name.size() + value.size() + 32;
    if (stream->HeaderBytes > Limits::HeaderListBytes) {
        Misdeed("a header list past its bound");
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
    }
    if (frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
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
    _unacknowledged.emplace_back(id, data.size());
    Stream* stream = Find(id);
    if (stream == nullptr || stream->Answered || stream->Dispatched) {
        return 0;
    }
    if (stream->Body.size() + data.size() > Limits::RequestBytes + GrpcWire::PrefixBytes) {
        // A game may mean it: the connection goes on, and what else comes of this request is dropped.
        _engine.Say("the backend refused a request past the size of a message");
        stream->ResetAfterAnswer = true;
        Refuse(*stream, StatusCode::ResourceExhausted,
               fmt::format("The request is larger than the {} bytes that the server takes.", Limits::RequestBytes));
        return 0;
    }
    stream->Body.append(data);
    stream->BodyInHand += data.size();
    _requestsInHand += data.size();
    return 0;
}

int Connection::OnFrame(const nghttp2_frame& frame) {
    switch (frame.hd.type) {
    case NGHTTP2_PING:
    case NGHTTP2_SETTINGS:
        if ((frame.hd.flags & NGHTTP2_FLAG_ACK) != 0) {
            return 0;
        }
        [[fallthrough]];
    case NGHTTP2_RST_STREAM:
    case NGHTTP2_PRIORITY:
        if (!_misdeeds.MayControl(Clock::now())) {
            Misdeed("frames that ask for work and carry no call faster than a client sends them");
        }
        return 0;
    case NGHTTP2_HEADERS:
    case NGHTTP2_DATA:
        break;
    default:
        return 0;
    }
    Stream* stream = Find(frame.hd.stream_id);
    if (stream == nullptr || stream->Answered || stream->Dispatched) {
        return 0;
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
    const auto message = GrpcWire::Unframed(stream.Body);
    if (!message) {
        Refuse(stream, StatusCode::Internal, "The call carried no readable request.",
               "a call without a message in its frame");
        return;
    }
    if (message->Compressed || (!stream.Encoding.empty() && stream.Encoding != "identity")) {
        RefuseCompressed(stream);
        return;
    }
    const auto now = Clock::now();
    Job job{.Back = &_loop,
            .Connection = _id,
            .Stream = stream.Id,
            .Source = _source,
            .Path = stream.Path,
            .Authorization = stream.Authorization,
            .Peer = _peer,
            .Body = std::string(message->Bytes),
            .Counted = stream.BodyInHand,
            .Cancelled = std::make_shared<std::atomic<bool>>(false)};
    if (const auto timeout = GrpcWire::Timeout(stream.Timeout)) {
        job.Deadline = now + std::chrono::duration_cast<Clock::duration>(
                                 std::min<std::chrono::nanoseconds>(*timeout, std::chrono::hours(24)));
    }
    std::string().swap(stream.Body);
    stream.Cancelled = job.Cancelled;
    if (!_engine.Calls().Push(std::move(job))) {
        _engine.Say("the backend answers busy to calls of an address past what it may have waiting at once");
        Refuse(stream, StatusCode::Unavailable, BusyText);
        return;
    }
    stream.Dispatched = true;
    stream.BodyInHand = 0;
    _deadlines.Active(now);
    _engine.Ways().Active(_id, now);
}

void Connection::Forget(Stream& stream) {
    if (stream.Dispatched && !stream.Answered && stream.Cancelled) {
        stream.Cancelled->store(true);
    }
    _requestsInHand -= std::min(_requestsInHand, stream.BodyInHand);
    _answersWaiting -= std::min(_answersWaiting, stream.Out.size() - stream.Taken);
    _streams.erase(stream.Id);
}

void Connection::Acknowledge() {
    while (!_unacknowledged.empty() && _requestsInHand <= Limits::RequestsInHandBytes && _session.Started()) {
        const auto [id, bytes] = _unacknowledged.front();
        _unacknowledged.pop_front();
        nghttp2_session_consume(_session.Get(), id, bytes);
    }
}

void Connection::Misdeed(const char* bound) {
    if (_misdeeds.Record()) {
        _engine.Say(fmt::format("the backend ended a connection that sent {}", bound));
    }
}

void Connection::Leave(std::uint32_t error, const char* why) {
    if (_session.Started() && !_failed) {
        nghttp2_submit_goaway(_session.Get(), NGHTTP2_FLAG_NONE,
                              nghttp2_session_get_last_proc_stream_id(_session.Get()), error,
                              reinterpret_cast<const std::uint8_t*>(why), std::strlen(why));
        Flush();
    }
    _failed = true;
}

bool Connection::Tick(Clock::time_point now) {
    const Deadlines::Holding holding{
        .Secured = _secured,
        .Calls = !_streams.empty(),
        .PartCalls = std::ranges::any_of(
            _streams, [](const auto& each) { return !each.second->Dispatched && !each.second->Answered; }),
        .Unacknowledged = !_unacknowledged.empty(),
        .AnswersWaiting = _answersWaiting > 0,
        .Unsent = WantsWrite(),
        .SentAt = _tls.SentAt()};
    switch (_deadlines.Check(now, holding)) {
    case Deadlines::Past::None:
        break;
    case Deadlines::Past::Handshake:
        return false;
    case Deadlines::Past::Idle:
        Leave(NGHTTP2_NO_ERROR, "idle");
        return false;
    case Deadlines::Past::PartialCall:
        _engine.Say("the backend ended a connection that sent part of a call and then nothing");
        return false;
    case Deadlines::Past::ShutWindow:
        _engine.Say("the backend ended a connection whose client kept its answers out with a shut window");
        return false;
    case Deadlines::Past::Unread:
        _engine.Say("the backend ended a connection whose client read nothing for 10 s");
        return false;
    }
    if (!_secured) {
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
    const bool flushed = Flush();
    Recount();
    return flushed && !_failed;
}

void Connection::Recount() {
    const std::size_t own = Limits::TlsBytes + _requestsInHand + _answersWaiting + _tls.UnsentCapacity();
    if (own > _counted) {
        _memory.Add(own - _counted);
    } else {
        _memory.Remove(_counted - own);
    }
    _counted = own;
}

} // namespace Corvel::Server::Http2
