#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// From each address given, one connection to a port that then says nothing, opened again as soon as the server ends
/// it, until this goes: sources that each hold as little as one can.
class OneConnectionEach {
public:
    enum class Kind {
        /// TCP alone.
        Silent,
        /// Past TLS and the HTTP/2 preface.
        Http2,
    };

    /// `threads` open and watch the connections, each those of its share of the addresses.
    OneConnectionEach(std::vector<std::string> from, int port, Kind kind, int threads = 4);
    OneConnectionEach(const OneConnectionEach&) = delete;
    OneConnectionEach& operator=(const OneConnectionEach&) = delete;
    ~OneConnectionEach();

    /// Waits until that many are held at once, for at most that many seconds; whether they were.
    bool AwaitHeld(int count, double seconds) const;

    /// Connections open now, and those that the server has ended so far.
    int Held() const { return _held; }
    int Ended() const { return _ended; }

private:
    void Run(std::size_t first, std::size_t step);

    std::vector<std::string> _from;
    int _port;
    Kind _kind;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _held = 0;
    std::atomic<int> _ended = 0;
    std::vector<std::jthread> _threads;
};

} // namespace Corvel::Server
