#pragma once

#include <memory>
#include <string>

namespace Corvel::Server {

class Router;
struct Certificate;
struct Options;

/// Takes gRPC calls from the network, always inside TLS, and answers them through the router, on worker threads, while
/// it lives.
class Listener {
public:
    /// Throws when it cannot listen.
    Listener(const Options& options, const Certificate& certificate, const Router& router);
    /// Gives the calls in progress a moment to finish.
    ~Listener();

    int Port() const { return _port; }
    /// The address as a game is given it, at the server's public host, such as "https://192.168.1.20:7349".
    const std::string& Url() const { return _url; }

private:
    class Workers;

    std::unique_ptr<Workers> _workers;
    int _port = 0;
    std::string _url;
};

} // namespace Corvel::Server
