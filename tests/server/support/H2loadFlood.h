#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Corvel::Server {

/// Loopback addresses from which a client that cannot bind its source connects all the same: while it lives, a
/// connection to one of them is made from it, as the kernel is told to prefer it as the source of what goes there
/// (`ip route replace local ADDRESS dev lo src ADDRESS table local`); it puts the kernel's routes back as it goes.
class LoopbackSources {
public:
    /// 127.0.2.1, 127.0.2.2, and on: one /24, apart from the tests' other floods. Empty when the routes cannot be
    /// added (not root, no `ip`).
    explicit LoopbackSources(int count);
    ~LoopbackSources();
    LoopbackSources(const LoopbackSources&) = delete;
    LoopbackSources& operator=(const LoopbackSources&) = delete;

    const std::vector<std::string>& Addresses() const { return _addresses; }

private:
    void Remove();

    std::vector<std::string> _addresses;
};

/// The load generator of HTTP/2 itself, one process for each address, each opening `perSecond` new TLS connections a
/// second to the server's port at that address for `seconds`, each sending one Echo, as a stranger with the tool would.
class H2loadFlood {
public:
    /// Whether the tool is installed.
    static bool Available();

    H2loadFlood(const std::vector<std::string>& to, int port, int perSecond, int seconds);
    /// Stops those still running.
    ~H2loadFlood();
    H2loadFlood(const H2loadFlood&) = delete;
    H2loadFlood& operator=(const H2loadFlood&) = delete;

    /// Waits for every process to end; then the calls that the tool saw answered, and those that it saw fail or
    /// whose connection was refused, added up over the processes.
    void Wait();
    long Succeeded() const { return _succeeded; }
    long Failed() const { return _failed; }

private:
    struct Running {
        pid_t Id;
        std::string Output;
    };
    std::vector<Running> _running;
    std::string _body;
    long _succeeded = 0;
    long _failed = 0;
};

} // namespace Corvel::Server
