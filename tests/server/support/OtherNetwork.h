#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace Corvel::Server {

/// A relay on loopback that passes each connection on to a server from another loopback address, such as 127.0.0.2 or
/// one of `LoopbackIpv6`'s, so that the server sees its calls come from another network. What passes is not read: TLS
/// goes through whole.
class OtherNetwork {
public:
    /// `server` is "127.0.0.1:PORT" or a URL that ends so; `from` is the address that the server sees, and an IPv6 one
    /// reaches it at [::1] on that port.
    OtherNetwork(std::string_view server, std::string_view from);
    OtherNetwork(const OtherNetwork&) = delete;
    OtherNetwork& operator=(const OtherNetwork&) = delete;
    ~OtherNetwork();

    /// What a client reaches the server at through this relay, "127.0.0.1:PORT".
    const std::string& Url() const { return _url; }

private:
    void Run();

    std::string _from;
    int _serverPort = 0;
    int _listener = -1;
    int _wake[2] = {-1, -1};
    std::string _url;
    std::jthread _thread;
};

} // namespace Corvel::Server
