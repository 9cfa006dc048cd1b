#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace Corvel::Server::Http2 {

/// One connection's TLS: what comes from the socket is decrypted here, and what the session sends is encrypted and
/// waits here until the socket takes it.
class Tls {
public:
    using Clock = std::chrono::steady_clock;

    explicit Tls(SSL_CTX* context);
    ~Tls();
    Tls(const Tls&) = delete;
    Tls& operator=(const Tls&) = delete;

    enum class Handshake { Secured, Waiting, Failed };

    /// Bytes as they came from the socket.
    void Take(const char* bytes, std::size_t length);
    Handshake Secure();
    /// Decrypts into `buffer`: the count of bytes, 0 when more must come from the socket first, -1 when the client
    /// broke TLS.
    int Read(char* buffer, std::size_t length);
    /// Encrypts for the socket; false when TLS failed.
    bool Write(const std::uint8_t* data, std::size_t length);
    /// Tells the client that nothing more follows.
    void CloseNotify();
    /// Hands the socket what it takes of what waits; false when the socket failed.
    bool Send(int descriptor);

    /// The encrypted bytes that wait for the socket, and what their buffer holds.
    std::size_t Unsent() const { return _unsent.size() - _unsentAt; }
    std::size_t UnsentCapacity() const { return _unsent.capacity(); }
    /// When the socket last took some.
    Clock::time_point SentAt() const { return _sentAt; }

private:
    /// Moves what OpenSSL wrote to the bytes that wait for the socket.
    void Collect();

    SSL* _ssl = nullptr;
    std::string _unsent;
    std::size_t _unsentAt = 0;
    Clock::time_point _sentAt = Clock::now();
};

} // namespace Corvel::Server::Http2
