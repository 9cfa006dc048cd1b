// What a connection reads from its socket and writes to it: TLS pumped both ways, its handshake, and what it reads
// and drops as it leaves.

#include "server/http2/Connection.h"
#include "server/http2/Engine.h"
#include "server/http2/Limits.h"
#include "server/http2/Loop.h"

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

} // namespace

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
        const auto readAt = Clock::now();
        if (!_secured) {
            // What they waited before the loop saw them was the server's time: a busy loop may see a new
            // connection's bytes long after they came.
            _deadlines.Heard(arrivedAt.value_or(_turnAskedAt), _turnAskedAt, readAt);
        }
        _tls.Take(buffer.data(), static_cast<std::size_t>(got));
        if (!_secured && !_spoke) {
            // A client that has begun its handshake outlasts one that only connected.
            _spoke = true;
            _loop.TellReached(_id, WhoGivesWay::Progress::Spoke);
        }
        if (!_secured) {
            const bool open = Secure();
            _deadlines.Answered(readAt, Clock::now());
            if (!open) {
                return false;
            }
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

} // namespace Corvel::Server::Http2
