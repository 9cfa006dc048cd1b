#include "server/support/RawHttp2.h"

#include "server/support/Flood.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <mutex>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view ClientPreface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";
constexpr std::size_t FrameHeader = 9;

/// Waits until the socket is ready for what TLS wants, or the time is up.
bool Await(int socket, ssl_st* ssl, int result, Clock::time_point until) {
    const int error = SSL_get_error(ssl, result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
        return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd entry{.fd = socket, .events = short(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), .revents = 0};
    return left > 0 && poll(&entry, 1, int(left)) == 1;
}

uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int index = 0; index < count; ++index) {
        value = value << 8 | uint8_t(bytes[at + index]);
    }
    return value;
}

void AppendBigEndian(std::string& bytes, uint32_t value, int count) {
    for (int index = count - 1; index >= 0; --index) {
        bytes += char(value >> (8 * index) & 0xff);
    }
}

} // namespace

Hpack& Hpack::Indexed(int index) {
    Integer(0x80, 7, uint64_t(index));
    return *this;
}

Hpack& Hpack::Indexing(std::string_view name, std::string_view value) {
    _bytes += char(0x40);
    String(name);
    String(value);
    return *this;
}

Hpack& Hpack::Literal(std::string_view name, std::string_view value) {
    _bytes += char(0x00);
    String(name);
    String(value);
    return *this;
}

Hpack& Hpack::Call(std::string_view path, std::string_view authorization) {
    // :method POST and :scheme https from the static table; :path, :authority and content-type by its names there.
    Indexed(3).Indexed(7);
    Integer(0x00, 4, 4);
    String(path);
    Integer(0x00, 4, 1);
    String("127.0.0.1");
    Integer(0x00, 4, 31);
    String("application/grpc");
    Literal("te", "trailers");
    if (!authorization.empty()) {
        Literal("authorization", authorization);
    }
    return *this;
}

void Hpack::Integer(uint8_t first, int prefixBits, uint64_t value) {
    const uint64_t most = (1u << prefixBits) - 1;
    if (value < most) {
        _bytes += char(first | value);
        return;
    }
    _bytes += char(first | most);
    for (value -= most; value >= 128; value >>= 7) {
        _bytes += char(value % 128 + 128);
    }
    _bytes += char(value);
}

void Hpack::String(std::string_view text) {
    Integer(0x00, 7, text.size());
    _bytes += text;
}

RawHttp2::RawHttp2(int port, const std::string& from, std::chrono::milliseconds patience, std::string_view protocols)
    : _patience(patience) {
    // TLS writes to the socket itself: a server that closes it must not end the process that attacks it.
    static const bool ignoresBrokenPipes = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignoresBrokenPipes;
    _socket = ConnectFrom(from, port);
    if (_socket < 0) {
        _ended = true;
        return;
    }
    fcntl(_socket, F_SETFL, fcntl(_socket, F_GETFL) | O_NONBLOCK);
    _context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(_context, SSL_VERIFY_NONE, nullptr);
    if (!protocols.empty()) {
        SSL_CTX_set_alpn_protos(_context, reinterpret_cast<const unsigned char*>(protocols.data()),
                                static_cast<unsigned int>(protocols.size()));
    }
    SSL_CTX_set_msg_callback(_context,
                             [](int written, int, int type, const void* bytes, std::size_t length, SSL*, void* self) {
                                 if (written == 0 && type == SSL3_RT_ALERT && length == 2) {
                                     static_cast<RawHttp2*>(self)->_alert = static_cast<const unsigned char*>(bytes)[1];
                                 }
                             });
    SSL_CTX_set_msg_callback_arg(_context, this);
    SSL_CTX_set_mode(_context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    auto* ssl = SSL_new(_context);
    SSL_set_fd(ssl, _socket);
    SSL_set_tlsext_host_name(ssl, "127.0.0.1");
    const auto until = Clock::now() + patience;
    for (int result = SSL_connect(ssl); result != 1; result = SSL_connect(ssl)) {
        if (!Await(_socket, ssl, result, until)) {
            SSL_free(ssl);
            ERR_clear_error();
            _ended = true;
            return;
        }
    }
    _ssl = ssl;
}

RawHttp2::~RawHttp2() {
    if (_ssl != nullptr) {
        SSL_free(_ssl);
    }
    if (_context != nullptr) {
        SSL_CTX_free(_context);
    }
    if (_socket >= 0) {
        close(_socket);
    }
    ERR_clear_error();
}

bool RawHttp2::Preface(const std::vector<Setting>& settings) {
    std::string payload;
    for (const auto& [id, value] : settings) {
        AppendBigEndian(payload, id, 2);
        AppendBigEndian(payload, value, 4);
    }
    return SendRaw(ClientPreface) && Send(Settings, 0, 0, payload);
}

std::string RawHttp2::Encode(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload) {
    std::string frame;
    frame.reserve(FrameHeader + payload.size());
    AppendBigEndian(frame, uint32_t(payload.size()), 3);
    frame += char(type);
    frame += char(flags);
    AppendBigEndian(frame, stream & 0x7fffffff, 4);
    frame += payload;
    return frame;
}

bool RawHttp2::Send(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload) {
    return SendRaw(Encode(type, flags, stream, payload));
}

bool RawHttp2::SendRaw(std::string_view bytes) {
    if (!Open() || _stalled) {
        return false;
    }
    const auto until = Clock::now() + _patience;
    while (!bytes.empty()) {
        const int wrote = SSL_write(_ssl, bytes.data(), int(std::min<std::size_t>(bytes.size(), 1 << 20)));
        if (wrote > 0) {
            bytes.remove_prefix(std::size_t(wrote));
            continue;
        }
        const int error = SSL_get_error(_ssl, wrote);
        if (!Await(_socket, _ssl, wrote, until)) {
            // A record half sent when the server stopped reading: nothing else can follow it.
            (error == SSL_ERROR_WANT_WRITE ? _stalled : _ended) = true;
            ERR_clear_error();
            return false;
        }
    }
    return true;
}

bool RawHttp2::Fill(std::size_t bytes, Clock::time_point until) {
    char chunk[16384];
    while (_input.size() < bytes) {
        const int got = SSL_read(_ssl, chunk, sizeof(chunk));
        if (got > 0) {
            _input.append(chunk, std::size_t(got));
            continue;
        }
        const int error = SSL_get_error(_ssl, got);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            _ended = true;
            ERR_clear_error();
            return false;
        }
        if (!Await(_socket, _ssl, got, until)) {
            return false;
        }
    }
    return true;
}

std::optional<RawHttp2::Frame> RawHttp2::Read(std::chrono::milliseconds within) {
    if (!Open()) {
        return std::nullopt;
    }
    const auto until = Clock::now() + within;
    if (!Fill(FrameHeader, until)) {
        return std::nullopt;
    }
    const std::size_t length = BigEndian(_input, 0, 3);
    if (!Fill(FrameHeader + length, until)) {
        return std::nullopt;
    }
    Frame frame{uint8_t(_input[3]), uint8_t(_input[4]), BigEndian(_input, 5, 4) & 0x7fffffff,
                _input.substr(FrameHeader, length)};
    _input.erase(0, FrameHeader + length);
    Take(frame);
    return frame;
}

void RawHttp2::Take(const Frame& frame) {
    if (frame.Type == ResetStream || (frame.Type == Headers && (frame.Flags & EndStream) != 0)) {
        _closed.push_back(frame.Stream);
    }
    if (frame.Type == GoAway) {
        _ended = true;
    } else if (frame.Type == Settings && (frame.Flags & Ack) == 0) {
        for (std::size_t at = 0; at + 6 <= frame.Payload.size(); at += 6) {
            if (BigEndian(frame.Payload, at, 2) == InitialWindowSize) {
                _initialStreamWindow = BigEndian(frame.Payload, at + 2, 4);
            }
        }
    } else if (frame.Type == WindowUpdate && frame.Payload.size() == 4) {
        const int64_t increment = BigEndian(frame.Payload, 0, 4) & 0x7fffffff;
        if (frame.Stream == 0) {
            _connectionWindow += increment;
        } else {
            _streamWindows.emplace_back(frame.Stream, increment);
        }
    }
}

bool RawHttp2::EndsWithin(std::chrono::milliseconds within) {
    const auto until = Clock::now() + within;
    while (Open()) {
        const auto left = std::max(std::chrono::milliseconds(0),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
        if (!Read(left) && Clock::now() >= until) {
            break;
        }
    }
    return _ended;
}

bool RawHttp2::ClosesCleanlyWithin(std::chrono::milliseconds within) {
    if (_ssl == nullptr) {
        return false;
    }
    const auto until = Clock::now() + within;
    char chunk[16384];
    while (true) {
        const int got = SSL_read(_ssl, chunk, sizeof(chunk));
        if (got > 0) {
            continue;
        }
        const int error = SSL_get_error(_ssl, got);
        if (error == SSL_ERROR_ZERO_RETURN) {
            _ended = true;
            return true;
        }
        if (error != SSL_ERROR_WANT_READ || !Await(_socket, _ssl, got, until)) {
            ERR_clear_error();
            return false;
        }
    }
}

bool RawHttp2::SendMessage(uint32_t stream, std::string_view message, bool endStream, std::chrono::milliseconds within,
                           std::size_t frameBytes) {
    // What goes to TLS at once, however small the frames.
    constexpr int64_t MostAtOnce = 256 * 1024;
    const auto until = Clock::now() + within;
    // Whether the server has answered the call already, or reset it: the rest would be thrown away.
    const auto answered = [&](std::chrono::milliseconds wait) {
        for (auto frame = Read(wait); frame; frame = Read(std::chrono::milliseconds(0))) {
            if (frame->Type == Settings && (frame->Flags & Ack) == 0) {
                Send(Settings, Ack, 0, {});
            }
        }
        return Closed(stream);
    };
    int64_t sent = 0;
    while (!message.empty() && Open() && Clock::now() < until) {
        if (answered(std::chrono::milliseconds(0))) {
            return false;
        }
        int64_t window = _initialStreamWindow - sent;
        for (const auto& [id, increment] : _streamWindows) {
            window += id == stream ? increment : 0;
        }
        const auto size = std::min<int64_t>({MostAtOnce, int64_t(message.size()), window, _connectionWindow});
        if (size <= 0) {
            if (answered(std::chrono::milliseconds(100))) {
                return false;
            }
            continue;
        }
        std::string frames;
        for (std::size_t at = 0; at < std::size_t(size); at += frameBytes) {
            const auto length = std::min(frameBytes, std::size_t(size) - at);
            const bool last = at + length == message.size();
            frames += Encode(Data, last && endStream ? EndStream : 0, stream, message.substr(at, length));
        }
        if (!SendRaw(frames)) {
            return false;
        }
        message.remove_prefix(std::size_t(size));
        sent += size;
        _connectionWindow -= size;
    }
    return message.empty();
}

bool RawHttp2::Closed(uint32_t stream) const {
    return std::ranges::find(_closed, stream) != _closed.end();
}

bool RawHttp2::ClosesWithin(uint32_t stream, std::chrono::milliseconds within) {
    const auto until = Clock::now() + within;
    while (!Closed(stream) && Open() && Clock::now() < until) {
        Read(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
    }
    return Closed(stream);
}

std::string RawHttp2::GrpcMessage(std::string_view bytes, bool compressed) {
    std::string message(1, compressed ? '\1' : '\0');
    AppendBigEndian(message, uint32_t(bytes.size()), 4);
    message += bytes;
    return message;
}

const std::string& GzipOfZeros(std::size_t inflated) {
    static std::mutex mutex;
    static std::map<std::size_t, std::string> made;
    const std::lock_guard lock(mutex);
    auto& gzip = made[inflated];
    if (!gzip.empty()) {
        return gzip;
    }
    z_stream stream{};
    // Runs of one byte are all that zeros hold: found at once, as tightly as by any search.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_RLE);
    const std::string zeros(1 << 20, '\0');
    char out[1 << 16];
    for (std::size_t left = inflated;;) {
        const std::size_t now = std::min(left, zeros.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = uInt(now);
        left -= now;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof(out);
            result = deflate(&stream, flush);
            gzip.append(out, sizeof(out) - stream.avail_out);
        } while (stream.avail_out == 0);
        if (result == Z_STREAM_END || flush == Z_FINISH) {
            break;
        }
    }
    deflateEnd(&stream);
    return gzip;
}

} // namespace Corvel::Server
