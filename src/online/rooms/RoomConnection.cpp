#include "online/rooms/RoomConnection.h"

#include "engine/net/Tls.h"

namespace Corvel {
namespace {

constexpr auto ConnectTimeout = std::chrono::seconds(5);

std::int64_t Ticks(std::chrono::steady_clock::time_point time) {
    return time.time_since_epoch().count();
}

} // namespace

RoomConnection::RoomConnection(std::string address, std::string fingerprint)
    : _address(std::move(address)), _fingerprint(std::move(fingerprint)) {}

RoomConnection::~RoomConnection() {
    Close(DisconnectCause::DisconnectByClientLogic);
    if (_reader.joinable()) {
        _reader.join();
    }
}

void RoomConnection::Start() {
    {
        const std::lock_guard lock(_mutex);
        _awaiting.emplace();
    }
    _reader = std::thread([this] { Read(); });
}

void RoomConnection::Read() {
    const auto result = _socket.Connect(_address, ConnectTimeout);
    if (result != FramedSocket::ConnectResult::Connected) {
        End(result == FramedSocket::ConnectResult::BadAddress ? DisconnectCause::DnsExceptionOnConnect
                                                              : DisconnectCause::ExceptionOnConnect);
        return;
    }
    // The rooms belong to the backend that named them, so they must show its certificate: no first contact here.
    Tls::ServerTrust trust(FramedSocket::SplitAddress(_address).value().first,
                           _fingerprint.empty() ? std::nullopt : std::optional(_fingerprint),
                           /*trustsFirstContact=*/false);
    if (!_socket.SecureAsClient(trust, ConnectTimeout)) {
        // Another certificate is another server at that address. A handshake that broke off or ran out of time, as
        // one with a server that takes the connection and says nothing does, found no server to speak to.
        End(trust.HasRefused() ? DisconnectCause::ServerAddressInvalid : DisconnectCause::ExceptionOnConnect);
        return;
    }
    _lastReceive = Ticks(std::chrono::steady_clock::now());
    {
        const std::lock_guard lock(_mutex);
        _connected = true;
        _awaiting.reset();
    }
    while (auto message = _socket.Receive()) {
        _lastReceive = Ticks(std::chrono::steady_clock::now());
        const std::lock_guard lock(_mutex);
        _arrived.push_back(std::move(*message));
        _awaiting.reset();
    }
    End(DisconnectCause::DisconnectByServerReasonUnknown);
}

void RoomConnection::End(DisconnectCause cause) {
    const std::lock_guard lock(_mutex);
    if (!_ended) {
        _ended = cause;
    }
    _connected = false;
    _awaiting.reset();
}

std::optional<DisconnectCause> RoomConnection::Ended() const {
    const std::lock_guard lock(_mutex);
    // What has arrived comes first: a goodbye names the true cause.
    return _arrived.empty() ? _ended : std::nullopt;
}

bool RoomConnection::Send(const std::string& message, bool expectsAnswer) {
    if (!_connected) {
        return false;
    }
    if (expectsAnswer) {
        const std::lock_guard lock(_mutex);
        _awaiting.emplace();
    }
    _lastSend = std::chrono::steady_clock::now();
    if (!_socket.Send(message)) {
        End(DisconnectCause::Exception);
        return false;
    }
    return true;
}

std::deque<std::string> RoomConnection::TakeArrived() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_arrived, {});
}

void RoomConnection::Close(DisconnectCause cause) {
    End(cause);
    _socket.Close();
}

std::chrono::steady_clock::time_point RoomConnection::LastReceive() const {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(_lastReceive.load()));
}

} // namespace Corvel
