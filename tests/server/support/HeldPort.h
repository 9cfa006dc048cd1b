#pragma once

namespace Corvel::Server {

/// A free loopback port kept for one server for as long as this lives, so that the server can stop and come back on
/// it while other tests start servers of their own. The port is bound, with SO_REUSEADDR, and never listened on: the
/// system hands it to nobody who asks for any free port, no outgoing connection takes it, and a connection to it while
/// the server is down is refused as it would be with nothing there; the server, binding it by number with the same
/// option, listens on it beside the hold, on loopback or on every address.
class HeldPort {
public:
    /// Throws when no port can be had.
    HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    ~HeldPort();

    int Number() const { return _number; }
    /// Takes connections on it from now on, as a server that runs does, and answers none.
    void Listen() const;

private:
    int _socket = -1;
    /// The same port on every address, IPv6 and IPv4, where the machine has IPv6.
    int _everywhere = -1;
    int _number = 0;
};

} // namespace Corvel::Server
