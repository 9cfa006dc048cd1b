#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// A TCP stream that carries whole messages, each sent as its length (four bytes, high first) and its bytes. Blocking;
/// meant for a worker thread that reads while the main thread writes. `Close` from any thread ends a blocked read; the
/// descriptor itself is released with the object, once no thread can be using it.
class FramedSocket {
public:
    /// Messages above this size end the connection.
    static constexpr std::uint32_t MaxMessageSize = 4u << 20;

    enum class ConnectResult { Connected, BadAddress, NoAnswer };

    FramedSocket() = default;
    /// Takes over an open, connected socket.
    explicit FramedSocket(int descriptor) : _descriptor(descriptor) {}
    FramedSocket(const FramedSocket&) = delete;
    FramedSocket& operator=(const FramedSocket&) = delete;
    ~FramedSocket();

    /// "host:port"; gives up after the timeout.
    ConnectResult Connect(std::string_view address, std::chrono::milliseconds timeout);
    bool IsOpen() const { return _descriptor >= 0 && !_closed; }

    /// False once the connection is gone.
    bool Send(std::string_view message);
    /// The next message; none once the connection is closed or broken.
    std::optional<std::string> Receive();
    void Close();

    /// "host:port" split; none when it is no such text.
    static std::optional<std::pair<std::string, std::uint16_t>> SplitAddress(std::string_view address);

private:
    bool ReadExactly(char* into, std::size_t count);

    std::atomic<int> _descriptor = -1;
    std::atomic<bool> _closed = false;
};

} // namespace Corvel
