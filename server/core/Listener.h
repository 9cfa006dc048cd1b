#pragma once

#include <memory>
#include <string>

namespace Corvel::Server {

class Router;
struct Certificate;
struct Options;
struct Settings;

/// Takes gRPC calls from the network, always inside TLS, and answers them through the router, on worker threads, while
/// it lives. It accepts the connections itself and hands the library those it keeps, so that what a flood costs stays
/// within the bounds of server.conf and of the open files, and running out of either refuses new connections for a
/// while rather than stopping the port for good.
class Listener {
public:
    /// Throws when it cannot listen.
    Listener(const Options& options, const Settings& settings, const Certificate& certificate, const Router& router);
    /// Gives the calls in progress a moment to finish.
    ~Listener();

    int Port() const { return _port; }
    /// The address as a game is given it, at the server's public host, such as "https://192.168.1.20:7349".
    const std::string& Url() const { return _url; }

    /// A connection that has not finished its TLS handshake by then is let go.
    static constexpr int HandshakeSeconds = 3;

private:
    class Workers;
    class Door;

    std::unique_ptr<Workers> _workers;
    std::unique_ptr<Door> _door;
    int _port = 0;
    std::string _url;
};

} // namespace Corvel::Server
