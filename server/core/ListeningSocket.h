#pragma once

#include <string>
#include <string_view>

struct sockaddr_storage;

namespace Corvel::Server {

/// A TCP socket that listens, without blocking, on the one address that the host names; port 0 takes any free one.
/// Another process cannot share the port. Throws, saying which service could not, when it cannot listen.
int OpenListeningSocket(const std::string& host, int port, std::string_view service);

/// The port that the socket is bound to.
int LocalPort(int socket);

/// The address that a peer's connections are counted under: an IPv4 address, or the network of an IPv6 one (its
/// first 64 bits), since a single household or attacker is given a whole such network.
std::string AddressKey(const sockaddr_storage& peer);

} // namespace Corvel::Server
