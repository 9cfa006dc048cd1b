#include "server/http2/Connection.h"

#include "server/core/WhoGivesWay.h"
#include "server/http2/CallQueue.h"
#include "server/http2/Engine.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Limits.h"
#include "server/http2/Loop.h"

#include <fmt/format.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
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
constexpr std::string_view BearerPrefix = "Bearer ";

Connection& Of(void* self) {
    return *static_cast<Connection*>(self);
}

std::string_view Text(const std::uint8_t* bytes, std::size_t length) {
    return {reinterpret_cast<const char*>(bytes), length};
}

nghttp2_nv Field(std::string_view name, std::string_view value) {
    return {reinterpret_cast<std::uint8_t*>(const_cast<char*>(name.data())),
            reinterpret_cast<std::uint8_t*>(const_cast<char*>(value.data())), name.size(), value.size(),
            NGHTTP2_NV_FLAG_NONE};
}

struct Options {
    Options() {
        nghttp2_option_new(&Value);
        nghttp2_option_set_no_auto_window_update(Value, 1);
        nghttp2_option_set_no_closed_streams(Value, 1);
        nghttp2_option_set_max_outbound_ack(Value, Limits::QueuedAcks);
        nghttp2_option_set_max_settings(Value, Limits::SettingsEntries);
        nghttp2_option_set_stream_reset_rate_limit(Value, Limits::ResetBurst, Limits::ResetsPerSecond);
        nghttp2_option_set_max_continuations(Value, Limits::Continuations);
        nghttp2_option_set_max_deflate_dynamic_table_size(Value, Limits::HeaderTableBytes);
        // A client's "Bearer " with no token after it is answered UNAUTHENTICATED, not taken for a broken stream.
        nghttp2_option_set_no_rfc9113_leading_and_trailing_ws_validation(Value, 1);
    }
    ~Options() { nghttp2_option_del(Value); }
    nghttp2_option* Value = nullptr;
};

} // namespace

Connection::Connection(Engine& engine, Loop& loop, std::uint64_t id, int descriptor, std::string source,
                       std::string peer)
    : _engine(engine),
      _loop(loop),
      _id(id),
      _descriptor(descriptor),
      _source(std::move(source)),
      _peer(std::move(peer)),
      _memory(engine.Memory()) {
    _ssl = SSL_new(engine.Tls());
    SSL_set_bio(_ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(_ssl);
    Recount();
}

Connection::~Connection() {
    for (auto& [id, stream] : _streams) {
        if (stream->Cancelled) {
            stream->Cancelled->store(true);
        }
    }
    if (_session != nullptr) {
        nghttp2_session_del(_session);
    }
    _streams.clear();
    SSL_free(_ssl);
    close(_descriptor);
}

bool Connection::WantsRead() const {
    return !_failed && _answersWaiting <= Limits::AnswersWaitingBytes &&
           _unsent.size() - _unsentAt <= Limits::UnsentBytes && !_engine.Calls().IsFull(_source) &&
           (_session == nullptr || nghttp2_session_want_read(_session) != 0);
}

bool Connection::OnReadable() {
    std::array<char, ReadChunk> buffer{};
    for (int turn = 0; turn < ReadsInTurn && WantsRead(); ++turn) {
        const ssize_t got = read(_descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return false;
        }
        if (got > 0) {
            _receivedAt = Clock::now();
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
        BIO_write(SSL_get_rbio(_ssl), buffer.data(), static_cast<int>(got));
        if (!_secured && !Secure()) {
            return false;
        }
        while (_secured && !_failed) {
            const int plain = SSL_read(_ssl, buffer.data(), static_cast<int>(buffer.size()));
            if (plain <= 0) {
                if (SSL_get_error(_ssl, plain) != SSL_ERROR_WANT_READ) {
                    return false;
                }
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
    const int done = SSL_do_handshake(_ssl);
    if (done != 1) {
        return SSL_get_error(_ssl, done) == SSL_ERROR_WANT_READ && Flush();
    }
    _secured = true;
    _engine.Ways().Reached(_id, WhoGivesWay::Progress::Secured);
    return StartSession();
}

bool Connection::StartSession() {
    static const Options options;
    nghttp2_session_callbacks* callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, OnBeginHeaders);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, OnHeader);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, OnData);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, OnFrame);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, OnClose);
    nghttp2_session_callbacks_set_on_frame_send_callback(callbacks, OnSent);
    const int made = nghttp2_session_server_new3(&_session, callbacks, this, options.Value, _memory.Allocator());
    nghttp2_session_callbacks_del(callbacks);
    if (made != 0) {
        _session = nullptr;
        return false;
    }
    const nghttp2_settings_entry settings[] = {
        {NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, Limits::StreamsPerConnection},
        {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, static_cast<std::uint32_t>(Limits::StreamWindow)},
        {NGHTTP2_SETTINGS_MAX_HEADER_LIST_SIZE, static_cast<std::uint32_t>(Limits::HeaderListBytes)},
        {NGHTTP2_SETTINGS_HEADER_TABLE_SIZE, Limits::HeaderTableBytes},
        {NGHTTP2_SETTINGS_ENABLE_PUSH, 0},
    };
    return nghttp2_submit_settings(_session, NGHTTP2_FLAG_NONE, settings, std::size(settings)) == 0 &&
           nghttp2_session_set_local_window_size(_session, NGHTTP2_FLAG_NONE, 0, Limits::ConnectionWindow) == 0;
}

bool Connection::Received(const char* plain, std::size_t length) {
    const auto used = nghttp2_session_mem_recv(_session, reinterpret_cast<const std::uint8_t*>(plain), length);
    if (used < 0) {
        if (used == NGHTTP2_ERR_FLOODED) {
            Misdeed("control frames that it does not read the answers to");
        } else if (used != NGHTTP2_ERR_BAD_CLIENT_MAGIC) {
            _engine.Say(fmt::format("the backend ended a connection that broke HTTP/2 ({})",
                                    nghttp2_strerror(static_cast<int>(used))));
        }
        return false;
    }
    if (_misbehaved) {
        Leave(NGHTTP2_ENHANCE_YOUR_CALM, "past the backend's bounds");
        return false;
    }
    return !_failed;
}

bool Connection::Flush() {
    BIO* const out = SSL_get_wbio(_ssl);
    while (_session != nullptr && _unsent.size() - _unsentAt < Limits::UnsentBytes) {
        const std::uint8_t* data = nullptr;
        const auto length = nghttp2_session_mem_send(_session, &data);
        if (length < 0) {
            return false;
        }
        if (length == 0) {
            break;
        }
        SSL_write(_ssl, data, static_cast<int>(length));
        std::array<char, ReadChunk> chunk{};
        for (int got = 0; (got = BIO_read(out, chunk.data(), chunk.size())) > 0;) {
            _unsent.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }
    std::array<char, ReadChunk> chunk{};
    for (int got = 0; (got = BIO_read(out, chunk.data(), chunk.size())) > 0;) {
        _unsent.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (!SendUnsent()) {
        return false;
    }
    return _session == nullptr || nghttp2_session_want_read(_session) != 0 ||
           nghttp2_session_want_write(_session) != 0 || WantsWrite();
}

bool Connection::SendUnsent() {
    while (_unsentAt < _unsent.size()) {
        const ssize_t sent =
            send(_descriptor, _unsent.data() + _unsentAt, _unsent.size() - _unsentAt, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            _unsentAt += static_cast<std::size_t>(sent);
            _sentAt = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        return false;
    }
    if (_unsentAt == _unsent.size()) {
        _unsent.clear();
        _unsentAt = 0;
        if (_unsent.capacity() > 4 * ReadChunk) {
            _unsent.shrink_to_fit();
        }
    } else if (_unsentAt > 4 * ReadChunk) {
        _unsent.erase(0, _unsentAt);
        _unsentAt = 0;
    }
    return true;
}

Stream* Connection::Find(std::int32_t id) {
    const auto found = _streams.find(id);
    return found == _streams.end() ? nullptr : found->second.get();
}

int Connection::OnBeginHeaders(nghttp2_session* session, const nghttp2_frame* frame, void* self) {
    if (frame->hd.type != NGHTTP2_HEADERS || frame->headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    auto& connection = Of(self);
    if (connection._streams.size() >= Limits::StreamsPerConnection) {
        nghttp2_submit_rst_stream(session, NGHTTP2_FLAG_NONE, frame->hd.stream_id, NGHTTP2_REFUSED_STREAM);
        return 0;
    }
    auto stream = std::make_unique<Stream>();
    stream->Id = frame->hd.stream_id;
    nghttp2_session_set_stream_user_data(session, stream->Id, stream.get());
    connection._streams.emplace(stream->Id, std::move(stream));
    return 0;
}

int Connection::OnHeader(nghttp2_session*, const nghttp2_frame* frame, const std::uint8_t* name, std::size_t nameLength,
                         const std::uint8_t* value, std::size_t valueLength, std::uint8_t, void* self) {
    auto& connection = Of(self);
    Stream* stream = connection.Find(frame->hd.stream_id);
    if (stream == nullptr) {
        return 0;
    }
    // Trailers of a request too, which the server reads nothing of.
    stream->HeaderBytes += nameLength + valueLength + 32;
    if (stream->HeaderBytes > Limits::HeaderListBytes) {
        connection.Misdeed("a header list past its bound");
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
    }
    if (frame->headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    const auto key = Text(name, nameLength);
    const auto text = Text(value, valueLength);
    if (key == ":method") {
        stream->Method = text;
    } else if (key == ":path") {
        stream->Path = text;
    } else if (key == "content-type") {
        stream->ContentType = text;
    } else if (key == "authorization") {
        stream->Authorization = text;
    } else if (key == "grpc-encoding") {
        stream->Encoding = text;
    } else if (key == "grpc-timeout") {
        stream->Timeout = text;
    }
    return 0;
}

int Connection::OnData(nghttp2_session*, std::uint8_t, std::int32_t id, const std::uint8_t* data, std::size_t length,
                       void* self) {
    auto& connection = Of(self);
    connection._unacknowledged.emplace_back(id, length);
    Stream* stream = connection.Find(id);
    if (stream == nullptr || stream->Answered || stream->Dispatched) {
        return 0;
    }
    if (stream->Body.size() + length > Limits::RequestBytes + GrpcWire::PrefixBytes) {
        // A game may mean it: the connection goes on, and what else comes of this request is dropped.
        connection._engine.Say("the backend refused a request past the size of a message");
        stream->ResetAfterAnswer = true;
        connection.Refuse(
            *stream, StatusCode::ResourceExhausted,
            fmt::format("The request is larger than the {} bytes that the server takes.", Limits::RequestBytes));
        return 0;
    }
    stream->Body.append(Text(data, length));
    stream->BodyInHand += length;
    connection._requestsInHand += length;
    return 0;
}

int Connection::OnFrame(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    auto& connection = Of(self);
    switch (frame->hd.type) {
    case NGHTTP2_PING:
    case NGHTTP2_SETTINGS:
        if ((frame->hd.flags & NGHTTP2_FLAG_ACK) != 0) {
            return 0;
        }
        [[fallthrough]];
    case NGHTTP2_RST_STREAM:
    case NGHTTP2_PRIORITY:
        if (!connection.MayControl()) {
            connection.Misdeed("frames that ask for work and carry no call faster than a client sends them");
        }
        return 0;
    case NGHTTP2_HEADERS:
    case NGHTTP2_DATA:
        break;
    default:
        return 0;
    }
    Stream* stream = connection.Find(frame->hd.stream_id);
    if (stream == nullptr || stream->Answered || stream->Dispatched) {
        return 0;
    }
    if ((frame->hd.flags & NGHTTP2_FLAG_END_STREAM) != 0) {
        connection.Arrived(*stream);
    } else if (frame->hd.type == NGHTTP2_HEADERS && !stream->Encoding.empty() && stream->Encoding != "identity") {
        // Refused before its message comes, which is not kept.
        stream->ResetAfterAnswer = true;
        connection.RefuseCompressed(*stream);
    }
    return 0;
}

int Connection::OnSent(nghttp2_session* session, const nghttp2_frame* frame, void* self) {
    if (frame->hd.type != NGHTTP2_HEADERS || (frame->hd.flags & NGHTTP2_FLAG_END_STREAM) == 0) {
        return 0;
    }
    if (Stream* stream = Of(self).Find(frame->hd.stream_id); stream && stream->ResetAfterAnswer) {
        // As HTTP/2 has a server that answered early ask for no more of the request.
        nghttp2_submit_rst_stream(session, NGHTTP2_FLAG_NONE, stream->Id, NGHTTP2_NO_ERROR);
    }
    return 0;
}

int Connection::OnClose(nghttp2_session*, std::int32_t id, std::uint32_t, void* self) {
    auto& connection = Of(self);
    if (Stream* stream = connection.Find(id)) {
        connection.Forget(*stream);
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
    _activeAt = now;
    _engine.Ways().Active(_id, now);
}

bool Connection::Answer(std::int32_t id, const RawReply& reply, std::size_t requestBytes) {
    _requestsInHand -= std::min(_requestsInHand, requestBytes);
    const auto now = Clock::now();
    _activeAt = now;
    auto& ways = _engine.Ways();
    ways.Active(_id, now);
    Stream* stream = Find(id);
    if (stream != nullptr && !stream->Answered) {
        if (reply.Code == StatusCode::Ok && stream->Authorization.starts_with(BearerPrefix)) {
            ways.Reached(_id, WhoGivesWay::Progress::SignedIn);
        }
        Submit(*stream, reply.Code, reply.Code == StatusCode::Ok ? std::string() : reply.Body, reply.Reason,
               reply.Code == StatusCode::Ok ? reply.Body : std::string());
    }
    Acknowledge();
    return Settle();
}

void Connection::Refuse(Stream& stream, StatusCode code, const std::string& text, const char* bound) {
    _requestsInHand -= std::min(_requestsInHand, stream.BodyInHand);
    stream.BodyInHand = 0;
    std::string().swap(stream.Body);
    if (bound != nullptr) {
        Misdeed(bound);
    }
    Submit(stream, code, text, code == StatusCode::Unavailable ? RefusalReason::Busy : RefusalReason::None, {});
}

void Connection::RefuseCompressed(Stream& stream) {
    Refuse(stream, StatusCode::Unimplemented, "The server takes no compressed requests.",
           "a compressed request, which the game never sends");
}

void Connection::Submit(Stream& stream, StatusCode code, std::string message, RefusalReason reason, std::string out) {
    stream.Answered = true;
    stream.Status = std::to_string(static_cast<int>(code));
    stream.Message = GrpcWire::PercentEncoded(message);
    stream.Reason = ReasonWord(reason);
    stream.RetryAfter = reason == RefusalReason::Busy;
    std::vector<nghttp2_nv> head = {Field(":status", "200"), Field("content-type", "application/grpc"),
                                    Field("grpc-accept-encoding", "identity")};
    if (code != StatusCode::Ok) {
        // Trailers alone: the status ends the stream with its headers.
        head.push_back(Field("grpc-status", stream.Status));
        head.push_back(Field("grpc-message", stream.Message));
        if (stream.RetryAfter) {
            head.push_back(Field("retry-after", "1"));
        }
        if (!stream.Reason.empty()) {
            head.push_back(Field("reason", stream.Reason));
        }
        nghttp2_submit_response(_session, stream.Id, head.data(), head.size(), nullptr);
        return;
    }
    if (_answersWaiting == 0) {
        _tookAt = Clock::now();
    }
    stream.Out = GrpcWire::Framed(out);
    _answersWaiting += stream.Out.size();
    nghttp2_data_provider answer{};
    answer.source.ptr = &stream;
    answer.read_callback = ReadAnswer;
    nghttp2_submit_response(_session, stream.Id, head.data(), head.size(), &answer);
}

ssize_t Connection::ReadAnswer(nghttp2_session* session, std::int32_t id, std::uint8_t* buffer, std::size_t length,
                               std::uint32_t* flags, nghttp2_data_source* source, void* self) {
    auto& connection = Of(self);
    auto& stream = *static_cast<Stream*>(source->ptr);
    const std::size_t count = std::min(length, stream.Out.size() - stream.Taken);
    std::memcpy(buffer, stream.Out.data() + stream.Taken, count);
    stream.Taken += count;
    connection._answersWaiting -= count;
    connection._tookAt = Clock::now();
    if (stream.Taken == stream.Out.size()) {
        *flags |= NGHTTP2_DATA_FLAG_EOF | NGHTTP2_DATA_FLAG_NO_END_STREAM;
        std::vector<nghttp2_nv> trailers = {Field("grpc-status", stream.Status)};
        if (!stream.Reason.empty()) {
            trailers.push_back(Field("reason", stream.Reason));
        }
        nghttp2_submit_trailer(session, id, trailers.data(), trailers.size());
        std::string().swap(stream.Out);
        stream.Taken = 0;
    }
    return static_cast<ssize_t>(count);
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
    while (!_unacknowledged.empty() && _requestsInHand <= Limits::RequestsInHandBytes && _session != nullptr) {
        const auto [id, bytes] = _unacknowledged.front();
        _unacknowledged.pop_front();
        nghttp2_session_consume(_session, id, bytes);
    }
}

void Connection::Misdeed(const char* bound) {
    if (!_misbehaved) {
        _engine.Say(fmt::format("the backend ended a connection that sent {}", bound));
    }
    _misbehaved = true;
}

bool Connection::MayControl() {
    const auto now = Clock::now();
    if (_controlAt == _acceptedAt) {
        _controlTokens = Limits::ControlBurst;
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

void Connection::Leave(std::uint32_t error, const char* why) {
    if (_session != nullptr && !_failed) {
        nghttp2_submit_goaway(_session, NGHTTP2_FLAG_NONE, nghttp2_session_get_last_proc_stream_id(_session), error,
                              reinterpret_cast<const std::uint8_t*>(why), std::strlen(why));
        Flush();
    }
    _failed = true;
}

bool Connection::Tick(Clock::time_point now) {
    if (!_secured) {
        return now - _acceptedAt < Limits::Handshake;
    }
    if (_streams.empty() && now - _activeAt >= Limits::Idle) {
        Leave(NGHTTP2_NO_ERROR, "idle");
        return false;
    }
    if (now - _receivedAt >= Limits::PartialCall && _unacknowledged.empty() &&
        std::ranges::any_of(_streams,
                            [](const auto& each) { return !each.second->Dispatched && !each.second->Answered; })) {
        _engine.Say("the backend ended a connection that sent part of a call and then nothing");
        return false;
    }
    if (_answersWaiting > 0 && now - _tookAt >= Limits::ShutWindow) {
        _engine.Say("the backend ended a connection whose client kept its answers out with a shut window");
        return false;
    }
    if (WantsWrite() && now - _sentAt >= Limits::Unread) {
        _engine.Say("the backend ended a connection whose client read nothing for 10 s");
        return false;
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
    const std::size_t own = Limits::TlsBytes + _requestsInHand + _answersWaiting + _unsent.capacity();
    if (own > _counted) {
        _memory.Add(own - _counted);
    } else {
        _memory.Remove(_counted - own);
    }
    _counted = own;
}

} // namespace Corvel::Server::Http2
