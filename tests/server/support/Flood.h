#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// Loopback addresses that stand for as many machines: 127.0.1.1, 127.0.1.2, and on.
std::vector<std::string> FloodAddresses(int count);

/// A TCP connection to a loopback port, blocking, from a loopback address to 127.0.0.1 or from one of
/// `LoopbackIpv6`'s to [::1]; -1 when none was made within a second, or the IPv6 prefix is not routed to loopback.
int ConnectFrom(const std::string& from, int port);

/// Whether the server has closed a connection on which the client has said nothing, and so has heard nothing.
bool IsClosed(int descriptor);

/// Whether what the server is to do is done within the time given, looked at every 20 ms: a loaded machine's server
/// does it later, so a test waits for it rather than for a time.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds within = std::chrono::seconds(10));

/// A stranger's silent TCP connections to a loopback port, from the addresses given in turn: they say nothing, and are
/// closed when it goes.
class Flood {
public:
    Flood(std::vector<std::string> from, int port);
    ~Flood();

    /// Opens that many at once, then sees which of them the server closed within a moment; those that it closes
    /// later are counted as they are looked at.
    void Open(int count);
    /// Keeps open every connection that the server lets it, and opens another for each that it closes, until the
    /// flood goes.
    void HoldAllItCan();

    /// Open now, and closed by the server so far.
    int Held();
    int Refused();

private:
    int Connect();
    /// Lets go of those that the server closed; under the lock.
    void Reap();

    std::vector<std::string> _from;
    int _port;
    std::size_t _next = 0;
    mutable std::mutex _mutex;
    std::vector<int> _open;
    std::atomic<int> _refused = 0;
    std::atomic<bool> _stopping = false;
    std::thread _holder;
};

} // namespace Corvel::Server
