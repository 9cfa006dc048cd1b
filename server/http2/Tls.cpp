#include "server/http2/Tls.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace Corvel::Server::Http2 {
namespace {

constexpr std::size_t Chunk = 16 * 1024;

} // namespace

Tls::Tls(SSL_CTX* context) {
    _ssl = SSL_new(context);
    // A connection that waits holds no buffers of TLS's own: the crowd that a server holds at its bounds is mostly
    // waiting, and what its connections free and take again as they come and go is what the heap keeps.
    SSL_set_mode(_ssl, SSL_MODE_RELEASE_BUFFERS);
    SSL_set_bio(_ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(_ssl);
}

Tls::~Tls() {
    SSL_free(_ssl);
}

void Tls::Take(const char* bytes, std::size_t length) {
    BIO_write(SSL_get_rbio(_ssl), bytes, static_cast<int>(length));
}

Tls::Handshake Tls::Secure() {
    const int done = SSL_do_handshake(_ssl);
    Collect();
    if (done == 1) {
        return Handshake::Secured;
    }
    return SSL_get_error(_ssl, done) == SSL_ERROR_WANT_READ ? Handshake::Waiting : Handshake::Failed;
}

int Tls::Read(char* buffer, std::size_t length) {
    const int plain = SSL_read(_ssl, buffer, static_cast<int>(length));
    if (plain > 0) {
        return plain;
    }
    return SSL_get_error(_ssl, plain) == SSL_ERROR_WANT_READ ? 0 : -1;
}

bool Tls::Write(const std::uint8_t* data, std::size_t length) {
    // A memory BIO takes all at once.
    const int wrote = SSL_write(_ssl, data, static_cast<int>(length));
    Collect();
    return wrote == static_cast<int>(length);
}

void Tls::CloseNotify() {
    SSL_shutdown(_ssl);
    Collect();
}

void Tls::Collect() {
    BIO* const out = SSL_get_wbio(_ssl);
    std::array<char, Chunk> chunk{};
    for (int got = 0; (got = BIO_read(out, chunk.data(), chunk.size())) > 0;) {
        _unsent.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

bool Tls::Send(int descriptor) {
    while (_unsentAt < _unsent.size()) {
        const ssize_t sent =
            send(descriptor, _unsent.data() + _unsentAt, _unsent.size() - _unsentAt, MSG_NOSIGNAL | MSG_DONTWAIT);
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
        if (_unsent.capacity() > 4 * Chunk) {
            _unsent.shrink_to_fit();
        }
    } else if (_unsentAt > 4 * Chunk) {
        _unsent.erase(0, _unsentAt);
        _unsentAt = 0;
    }
    return true;
}

} // namespace Corvel::Server::Http2
