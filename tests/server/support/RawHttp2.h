#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

namespace Corvel::Server {

/// Header blocks written by hand, so that an attack chooses each representation: a literal that enters the dynamic
/// table, references to an entry, literals that stay out of it. Nothing is Huffman-coded.
class Hpack {
public:
    /// The index of the newest entry of the dynamic table.
    static constexpr int NewestEntry = 62;

    Hpack& Indexed(int index);
    /// A literal with a new name, added to the dynamic table.
    Hpack& Indexing(std::string_view name, std::string_view value);
    /// A literal with a new name, left out of the table.
    Hpack& Literal(std::string_view name, std::string_view value);
    /// The request headers of a gRPC call: POST, https, the path, an authority, its content type and the credentials.
    Hpack& Call(std::string_view path, std::string_view authorization = {});

    const std::string& Bytes() const { return _bytes; }

private:
    void Integer(uint8_t first, int prefixBits, uint64_t value);
    void String(std::string_view text);

    std::string _bytes;
};

/// A stranger's HTTP/2 connection to a loopback port over TLS (ALPN h2, any certificate), from a loopback address of
/// its choosing, that writes frames as it likes and reads only when told to. Every wait is bounded.
class RawHttp2 {
public:
    enum Type : uint8_t {
        Data = 0,
        Headers = 1,
        Priority = 2,
        ResetStream = 3,
        Settings = 4,
        Ping = 6,
        GoAway = 7,
        WindowUpdate = 8,
        Continuation = 9,
    };
    enum Flag : uint8_t {
        EndStream = 0x1,
        Ack = 0x1,
        EndHeaders = 0x4,
        Padded = 0x8,
    };
    struct Frame {
        uint8_t Type;
        uint8_t Flags;
        uint32_t Stream;
        std::string Payload;
    };
    /// A setting of the connection's first SETTINGS frame.
    struct Setting {
        uint16_t Id;
        uint32_t Value;
    };
    static constexpr uint16_t InitialWindowSize = 4;

    /// Connects and shakes hands, offering those protocols by ALPN (in its wire form; none when empty); `Open()` says
    /// whether it got that far.
    RawHttp2(int port, const std::string& from, std::chrono::milliseconds patience = std::chrono::seconds(5),
             std::string_view protocols = std::string_view("\x02h2", 3));
    RawHttp2(const RawHttp2&) = delete;
    RawHttp2& operator=(const RawHttp2&) = delete;
    ~RawHttp2();

    bool Open() const { return _ssl != nullptr && !_ended; }
    /// Whether the server has ended the connection, as far as was read (GOAWAY, a close or a reset).
    bool Ended() const { return _ended; }
    /// Whether a send waited out the patience: the server stopped reading, and this sends no more.
    bool Stalled() const { return _stalled; }
    /// The description of the last TLS alert that the server sent, if it sent one.
    std::optional<int> Alert() const { return _alert; }

    /// The client's preface and a SETTINGS frame with those settings.
    bool Preface(const std::vector<Setting>& settings = {});
    /// False once the connection is gone or the server has not taken the bytes within the patience.
    bool Send(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload);
    /// Frames as they are, several at once.
    bool SendRaw(std::string_view bytes);
    static std::string Encode(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload);

    /// The next frame within that long; none when there was none or the connection ended.
    std::optional<Frame> Read(std::chrono::milliseconds within);
    /// Reads and drops frames for that long, or until the end: true when the server ended the connection.
    bool EndsWithin(std::chrono::milliseconds within);
    /// Reads and drops what comes, GOAWAY or not, until the server closes its side: true when it did so within that
    /// long, with TLS's close_notify and without a reset.
    bool ClosesCleanlyWithin(std::chrono::milliseconds within);

    /// Sends a gRPC message on a stream in DATA frames of at most `frameBytes`, as far as the peer's windows let it,
    /// reading the frames that open them; acknowledges the server's settings meanwhile. False when the windows stayed
    /// shut, the connection went, or the server answered or reset the stream before it had all.
    bool SendMessage(uint32_t stream, std::string_view message, bool endStream, std::chrono::milliseconds within,
                     std::size_t frameBytes = 16384);

    /// Whether the server has answered the call on that stream to its end, or reset it, as far as was read.
    bool Closed(uint32_t stream) const;
    /// Reads until the server has closed the stream, for at most that long.
    bool ClosesWithin(uint32_t stream, std::chrono::milliseconds within);

    /// The framing of a gRPC message: a flag for compression and the length before it.
    static std::string GrpcMessage(std::string_view bytes, bool compressed);

private:
    bool Fill(std::size_t bytes, std::chrono::steady_clock::time_point until);
    void Take(const Frame& frame);

    int _socket = -1;
    ssl_ctx_st* _context = nullptr;
    ssl_st* _ssl = nullptr;
    std::chrono::milliseconds _patience;
    bool _ended = false;
    bool _stalled = false;
    std::optional<int> _alert;
    std::string _input;
    int64_t _connectionWindow = 65535;
    int64_t _initialStreamWindow = 65535;
    std::vector<std::pair<uint32_t, int64_t>> _streamWindows;
    std::vector<uint32_t> _closed;
};

/// A gzip stream that inflates to that many zero bytes, made once for each size.
const std::string& GzipOfZeros(std::size_t inflated);

} // namespace Corvel::Server
