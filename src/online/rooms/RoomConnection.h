#pragma once

#include "engine/async/Threads.h"
#include "engine/net/FramedSocket.h"
#include "online/rooms/RoomExceptions.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Corvel {

/// The encrypted socket of one room client, read on a thread of its own. The main thread takes what arrived when it
/// services the client; while it waits for an answer, the connection counts as I/O in flight.
class RoomConnection {
public:
    /// The service must show the certificate of that fingerprint, or one that an authority vouches for.
    RoomConnection(std::string address, std::string fingerprint);
    RoomConnection(const RoomConnection&) = delete;
    RoomConnection& operator=(const RoomConnection&) = delete;
    ~RoomConnection();

    void Start();
    bool IsConnected() const { return _connected; }
    /// Set once the connection has ended, with why.
    std::optional<DisconnectCause> Ended() const;

    /// `expectsAnswer` holds the virtual clock until something comes back.
    bool Send(const std::string& message, bool expectsAnswer = false);
    std::deque<std::string> TakeArrived();
    /// Ends it with a cause of this side's choosing; the first cause given stays.
    void Close(DisconnectCause cause);

    std::chrono::steady_clock::time_point LastReceive() const;
    /// None before the first message went out.
    std::optional<std::chrono::steady_clock::time_point> LastSend() const { return _lastSend; }

private:
    void Read();
    void End(DisconnectCause cause);

    std::string _address;
    std::string _fingerprint;
    FramedSocket _socket;
    std::thread _reader;
    mutable std::mutex _mutex;
    std::deque<std::string> _arrived;
    std::optional<DisconnectCause> _ended;
    std::optional<PendingIo> _awaiting;
    std::atomic<bool> _connected = false;
    std::atomic<std::int64_t> _lastReceive = 0;
    std::optional<std::chrono::steady_clock::time_point> _lastSend;
};

} // namespace Corvel
