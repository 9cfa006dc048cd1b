#pragma once

#include <memory>
#include <string>

namespace Corvel::Server {

namespace Http2 {
class Engine;
}

class Router;
struct Certificate;
struct Options;
struct Settings;

/// Takes gRPC calls from the network, always inside TLS, and answers them through the router, on worker threads, while
/// it lives, within the bounds of server.conf and of the open files: past them, the connection that has done least of
/// the source that holds most gives way.
class Listener {
public:
    /// Throws when it cannot listen.
    Listener(const Options& options, const Settings& settings, const Certificate& certificate, const Router& router);
    /// Answers the calls in hand, then closes every connection.
    ~Listener();

    int Port() const { return _port; }
    /// The address as a game is given it, at the server's public host, such as "https://192.168.1.20:7349".
    const std::string& Url() const { return _url; }

private:
    std::unique_ptr<Http2::Engine> _engine;
    int _port = 0;
    std::string _url;
};

} // namespace Corvel::Server
