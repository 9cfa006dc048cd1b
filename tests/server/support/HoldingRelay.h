#pragma once

#include <atomic>
#include <thread>

namespace Corvel::Server {

/// A loopback port that passes each connection on to a server's port, both ways, and can hold back what the server
/// answers: the calls reach the server and land, and their answers wait until they are let through, as over a link
/// that stalls. Its own thread does the work until it is destroyed.
class HoldingRelay {
public:
    explicit HoldingRelay(int serverPort);
    HoldingRelay(const HoldingRelay&) = delete;
    HoldingRelay& operator=(const HoldingRelay&) = delete;
    ~HoldingRelay();

    int Number() const { return _number; }
    /// From now on the server's answers wait here; what the clients send still goes on.
    void HoldAnswers() { _isHolding = true; }
    /// From now on nothing goes either way, as to a server that has hung (SIGSTOP): connections are still taken by
    /// the system, but none is read, answered or closed.
    void HoldAll() {
        _isHolding = true;
        _isHoldingCalls = true;
    }
    /// Lets what waited through, and all that follows.
    void Release() {
        _isHolding = false;
        _isHoldingCalls = false;
    }

private:
    void Run(const std::stop_token& stop);

    int _listener = -1;
    int _number = 0;
    int _serverPort = 0;
    std::atomic<bool> _isHolding = false;
    std::atomic<bool> _isHoldingCalls = false;
    std::jthread _thread;
};

} // namespace Corvel::Server
