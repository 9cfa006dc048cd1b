/*
 * Carries whole messages over a TCP stream, each behind a four-byte length, in the clear or
 * through TLS. `Connect` or the constructor supplies the descriptor, and either securing call may
 * then run a handshake on it; from then on `SendAll` and `ReadExactly` go through the session
 * instead of the bare socket. The session is locked for one step at a time and the waiting is done
 * outside the lock, so a reader with nothing to read doesn't hold up a writer. `Close` ends the
 * traffic, while the descriptor itself lasts until the destructor.
 */
#include "engine/net/FramedSocket.h"

#include "engine/net/Tls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

namespace Corvel {
namespace {

bool WaitConnected(int descriptor, std::chrono::milliseconds timeout) {
    pollfd entry{.fd = descriptor, .events = POLLOUT, .revents = 0};
    if (poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
        return false;
    }
    // A failed connection makes the socket writable too, so the outcome has to be read from
    // SO_ERROR.
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

int ConnectTo(const addrinfo& candidate, std::chrono::milliseconds timeout) {
    const int descriptor = socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
    if (descriptor < 0) {
        return -1;
    }
    const int flags = fcntl(descriptor, F_GETFL, 0);
    // A blocking connect would follow the system's own timeout. The old flags come back once
    // connected, so that plain sends and reads block.
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    const int started = connect(descriptor, candidate.ai_addr, candidate.ai_addrlen);
    if (started != 0 && (errno != EINPROGRESS || !WaitConnected(descriptor, timeout))) {
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, flags);
    const int noDelay = 1;
    // Without this, a small frame could be held back until earlier data has been acknowledged.
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    return descriptor;
}

// The longest single poll in `WaitReady`, and so the longest it goes without checking whether the
// socket is still open.
constexpr auto PollSlice = std::chrono::milliseconds(200);

/// The trust decides on the server's chain once the handshake is done, so the library checks nothing itself.
SSL_CTX* ClientContext() {
    static SSL_CTX* const context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        return made;
    }();
    return context;
}

int SendWithoutSignal(BIO* bio, const char* data, int size) {
    int descriptor = -1;
    BIO_get_fd(bio, &descriptor);
    BIO_clear_retry_flags(bio);
    const auto sent = send(descriptor, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        // The flag makes the library report a write to be retried; without it, a full send buffer
        // would look like a broken connection.
        BIO_set_retry_write(bio);
    }
    return static_cast<int>(sent);
}

/// The library's socket, but for its writes: a peer that has gone must not end the whole process with SIGPIPE.
BIO_METHOD* QuietSocket() {
    static BIO_METHOD* const method = [] {
        const BIO_METHOD* socket = BIO_s_socket();
        BIO_METHOD* made =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "quiet socket");
        BIO_meth_set_write(made, SendWithoutSignal);
        BIO_meth_set_read(made, BIO_meth_get_read(socket));
        BIO_meth_set_puts(made, BIO_meth_get_puts(socket));
        BIO_meth_set_ctrl(made, BIO_meth_get_ctrl(socket));
        BIO_meth_set_create(made, BIO_meth_get_create(socket));
        BIO_meth_set_destroy(made, BIO_meth_get_destroy(socket));
        return made;
    }();
    return method;
}

void Attach(SSL* ssl, int descriptor) {
    BIO* bio = BIO_new(QuietSocket());
    // The descriptor stays the property of `FramedSocket`, so freeing the session must not close
    // it.
    BIO_set_fd(bio, descriptor, BIO_NOCLOSE);
    // One BIO serves both directions, and the session takes over its single reference: `SSL_free`
    // releases it.
    SSL_set_bio(ssl, bio, bio);
}

bool IsAddress(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Joins the certificates as PEM text in the order the server sent them. The result is empty when
// it sent none.
std::string PeerChain(SSL* ssl) {
    std::string chain;
    STACK_OF(X509)* certificates = SSL_get_peer_cert_chain(ssl);
    for (int at = 0; certificates && at < sk_X509_num(certificates); ++at) {
        BIO* text = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(text, sk_X509_value(certificates, at));
        char* bytes = nullptr;
        const long size = BIO_get_mem_data(text, &bytes);
        // `bytes` points into the BIO's own memory, so it is copied before the BIO is freed.
        chain.append(bytes, static_cast<std::size_t>(size));
        BIO_free(text);
    }
    return chain;
}

bool IsRetry(int error) {
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
}

} // namespace

/// The library's session; reads and writes take turns at it, since the two may come from different threads.
struct FramedSocket::Secure {
    SSL* Ssl = nullptr;
    std::mutex Turn;

    ~Secure() { SSL_free(Ssl); }

    /// The result of one step, and the library's error when it made no progress.
    template <class Step>
    std::pair<int, int> Run(Step step) {
        const std::lock_guard lock(Turn);
        // `SSL_get_error` also looks at the thread's error queue, where an entry left by an
        // earlier call would turn a mere retry into a failure. It must follow the step on the same
        // thread, hence both under one lock.
        ERR_clear_error();
        const int result = step(Ssl);
        return {result, result > 0 ? SSL_ERROR_NONE : SSL_get_error(Ssl, result)};
    }
};

FramedSocket::FramedSocket() = default;

FramedSocket::FramedSocket(int descriptor) : _descriptor(descriptor) {}

FramedSocket::~FramedSocket() {
    if (_descriptor >= 0) {
        close(_descriptor);
    }
}

// Splits at the last colon: "host:7000" gives "host" and 7000. "host:", "host:80x", "host:0" and
// "host:70000" give nothing, the last because it overflows sixteen bits.
std::optional<std::pair<std::string, std::uint16_t>> FramedSocket::SplitAddress(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const auto portText = address.substr(colon + 1);
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0) {
        return std::nullopt;
    }
    return std::pair{std::string(address.substr(0, colon)), port};
}

FramedSocket::ConnectResult FramedSocket::Connect(std::string_view address, std::chrono::milliseconds timeout) {
    if (_descriptor >= 0) {
        return ConnectResult::Connected;
    }
    const auto parts = SplitAddress(address);
    if (!parts) {
        return ConnectResult::BadAddress;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const auto port = std::to_string(parts->second);
    if (getaddrinfo(parts->first.c_str(), port.c_str(), &hints, &found) != 0) {
        return ConnectResult::BadAddress;
    }
    // The timeout applies to each candidate anew, so a name with three silent addresses can take
    // three times as long. A `Close` from elsewhere stops the loop before the next candidate.
    for (const addrinfo* candidate = found; candidate && _descriptor < 0 && !_closed; candidate = candidate->ai_next) {
        _descriptor = ConnectTo(*candidate, timeout);
    }
    freeaddrinfo(found);
    if (_descriptor < 0) {
        return ConnectResult::NoAnswer;
    }
    // A `Close` that ran while there was no descriptor yet had nothing to shut down, so it is made
    // good here.
    if (_closed) {
        shutdown(_descriptor, SHUT_RDWR);
    }
    return ConnectResult::Connected;
}

bool FramedSocket::Send(std::string_view message) {
    if (!IsOpen() || message.size() > MaxMessageSize) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(message.size());
    std::string frame;
    frame.reserve(message.size() + 4);
    // The length goes highest byte first, whatever the machine's own order: 300 is sent as 0, 0,
    // 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    frame.append(message);
    return SendAll(frame);
}

bool FramedSocket::SendAll(std::string_view frame) {
    if (_secure) {
        // One deadline covers the whole frame, and progress doesn't extend it. The plain branch
        // below has none and blocks in `send`.
        const auto deadline = std::chrono::steady_clock::now() + SendTimeout;
        std::size_t sent = 0;
        while (sent < frame.size()) {
            const auto [written, error] = _secure->Run(
                [&](SSL* ssl) { return SSL_write(ssl, frame.data() + sent, static_cast<int>(frame.size() - sent)); });
            if (written > 0) {
                sent += static_cast<std::size_t>(written);
            } else if (!IsRetry(error) || !WaitReady(error == SSL_ERROR_WANT_WRITE, deadline)) {
                return false;
            }
        }
        return true;
    }
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const auto written = send(_descriptor, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool FramedSocket::ReadExactly(char* into, std::size_t count) {
    if (_secure) {
        std::size_t read = 0;
        // Reading comes before waiting, since the session may already hold decrypted bytes that a
        // poll of the socket would not show.
        while (read < count) {
            if (!IsOpen()) {
                return false;
            }
            const auto [got, error] =
                _secure->Run([&](SSL* ssl) { return SSL_read(ssl, into + read, static_cast<int>(count - read)); });
            if (got > 0) {
                read += static_cast<std::size_t>(got);
            } else if (!IsRetry(error) ||
                       !WaitReady(error == SSL_ERROR_WANT_WRITE, std::chrono::steady_clock::time_point::max())) {
                return false;
            }
        }
        return true;
    }
    std::size_t read = 0;
    while (read < count) {
        if (!IsOpen()) {
            return false;
        }
        const auto got = recv(_descriptor, into + read, count - read, 0);
        // Zero means that the peer has ended the stream. Bytes already read are then given up with
        // the unfinished frame.
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        read += static_cast<std::size_t>(got);
    }
    return true;
}

// Nothing is answered alike for a closed connection, a failed read and a frame over the limit. An
// empty message is a valid answer, an empty string.
std::optional<std::string> FramedSocket::Receive() {
    unsigned char header[4];
    if (!ReadExactly(reinterpret_cast<char*>(header), sizeof(header))) {
        return std::nullopt;
    }
    const std::uint32_t size = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                               (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    // Checked before allocating, as the header can announce almost 4 GiB. The refused body stays
    // unread, so the stream no longer stands at the start of a frame.
    if (size > _receiveLimit) {
        return std::nullopt;
    }
    std::string message(size, '\0');
    if (!ReadExactly(message.data(), size)) {
        return std::nullopt;
    }
    return message;
}

bool FramedSocket::WaitReady(bool forWriting, std::chrono::steady_clock::time_point deadline) const {
    while (IsOpen()) {
        auto slice = PollSlice;
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            // Rounded up, so that a last fraction of a millisecond doesn't become a poll of zero.
            // With 450 ms left, the polls last at most 200, 200 and 50.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= std::chrono::milliseconds::zero()) {
                return false;
            }
            slice = std::min(slice, left);
        }
        pollfd entry{.fd = _descriptor, .events = static_cast<short>(forWriting ? POLLOUT : POLLIN), .revents = 0};
        const int ready = poll(&entry, 1, static_cast<int>(slice.count()));
        // Errors and hang-ups count as ready too: the caller's next step on the session then
        // reports them.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

bool FramedSocket::Handshake(bool isClient, std::chrono::milliseconds timeout) {
    const int flags = fcntl(_descriptor, F_GETFL, 0);
    // The socket stays non-blocking after the handshake. A read that blocked inside the library
    // would keep the session locked and shut out writers.
    fcntl(_descriptor, F_SETFL, flags | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto [done, error] =
            _secure->Run([isClient](SSL* ssl) { return isClient ? SSL_connect(ssl) : SSL_accept(ssl); });
        if (done == 1) {
            return true;
        }
        if (!IsRetry(error) || !WaitReady(error == SSL_ERROR_WANT_WRITE, deadline)) {
            return false;
        }
    }
}

bool FramedSocket::SecureAsClient(Tls::ServerTrust& trust, std::chrono::milliseconds timeout) {
    if (!IsOpen() || _secure) {
        return false;
    }
    _secure = std::make_unique<Secure>();
    _secure->Ssl = SSL_new(ClientContext());
    Attach(_secure->Ssl, _descriptor);
    // With partial writes, `SSL_write` can return after each record of at most 16384 bytes, so a
    // long frame lets the reader have its turn in between.
    SSL_set_mode(_secure->Ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // The server name extension carries host names, not literal IP addresses.
    if (!IsAddress(trust.Host())) {
        SSL_set_tlsext_host_name(_secure->Ssl, trust.Host().c_str());
    }
    // The chain is judged before the caller can send anything. After a refusal `_secure` stays
    // set, so this socket can't be secured again.
    if (!Handshake(/*isClient=*/true, timeout) || !trust.Accepts(PeerChain(_secure->Ssl))) {
        Close();
        return false;
    }
    return true;
}

bool FramedSocket::SecureAsServer(const Tls::ServerContext& context, std::chrono::milliseconds timeout) {
    if (!IsOpen() || _secure) {
        return false;
    }
    _secure = std::make_unique<Secure>();
    // The session takes its own reference to the native context.
    _secure->Ssl = SSL_new(static_cast<SSL_CTX*>(context.Native()));
    Attach(_secure->Ssl, _descriptor);
    SSL_set_mode(_secure->Ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (!Handshake(/*isClient=*/false, timeout)) {
        Close();
        return false;
    }
    return true;
}

// Shuts the connection down but leaves the descriptor open: its number could otherwise be given to
// another file while a thread still reads from it.
void FramedSocket::Close() {
    if (_closed.exchange(true)) {
        return;
    }
    // Wakes a thread that is blocked reading it.
    if (const int descriptor = _descriptor; descriptor >= 0) {
        shutdown(descriptor, SHUT_RDWR);
    }
}

} // namespace Corvel
