#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

namespace Tls {
class ServerContext;
class ServerTrust;
} // namespace Tls

/// A TCP stream that carries whole messages, each sent as its length (four bytes, high first) and its bytes, in the
/// clear or inside TLS. Blocking; meant for a worker thread that reads while another writes. `Close` from any thread
/// ends a blocked read; the descriptor itself is released with the object, once no thread can be using it.
class FramedSocket {
public:
    /// Messages above this size end the connection.
    static constexpr std::uint32_t MaxMessageSize = 4u << 20;

    enum class ConnectResult { Connected, BadAddress, NoAnswer };

    FramedSocket();
    /// Takes over an open, connected socket.
    explicit FramedSocket(int descriptor);
    FramedSocket(const FramedSocket&) = delete;
    FramedSocket& operator=(const FramedSocket&) = delete;
    ~FramedSocket();

    /// "host:port"; gives up after the timeout.
    ConnectResult Connect(std::string_view address, std::chrono::milliseconds timeout);
    bool IsOpen() const { return _descriptor >= 0 && !_closed; }

    /// Encrypts the stream as the side that connected, before anything else is sent: false, and closed, unless the
    /// server shows a certificate that the trust accepts within the time.
    bool SecureAsClient(Tls::ServerTrust& trust, std::chrono::milliseconds timeout);
    /// Encrypts the stream as the side that accepted it.
    bool SecureAsServer(const Tls::ServerContext& context, std::chrono::milliseconds timeout);
    bool IsSecure() const { return _secure != nullptr; }

    /// False once the connection is gone, or when a send has waited longer than the send timeout.
    bool Send(std::string_view message);
    /// The next message; none once the connection is closed or broken.
    std::optional<std::string> Receive();
    void Close();
    /// Lowers the size above which a received message ends the connection, so that what a peer announces never
    /// sizes more than its side expects; from the reading thread.
    void LimitReceivedSize(std::uint32_t size) { _receiveLimit = std::min(size, MaxMessageSize); }

    /// "host:port" split; none when it is no such text.
    static std::optional<std::pair<std::string, std::uint16_t>> SplitAddress(std::string_view address);

    /// How long a send of an encrypted stream may wait for room; a clear one takes its socket's own timeout.
    static constexpr auto SendTimeout = std::chrono::seconds(10);

private:
    struct Secure;

    bool ReadExactly(char* into, std::size_t count);
    bool SendAll(std::string_view frame);
    bool Handshake(bool isClient, std::chrono::milliseconds timeout);
    /// Waits for the descriptor to be ready; false once it is closed or the deadline has passed.
    bool WaitReady(bool forWriting, std::chrono::steady_clock::time_point deadline) const;

    std::atomic<int> _descriptor = -1;
    std::atomic<bool> _closed = false;
    std::unique_ptr<Secure> _secure;
    std::uint32_t _receiveLimit = MaxMessageSize;
};

} // namespace Corvel
