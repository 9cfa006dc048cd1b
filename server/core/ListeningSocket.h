#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sockaddr_storage;

namespace Corvel::Server {

/// A TCP socket that listens, without blocking, on the one address that the host names; port 0 takes any free one.
/// Another process cannot share the port. Throws, saying which service could not, when it cannot listen.
int OpenListeningSocket(const std::string& host, int port, std::string_view service);

/// As many sockets that listen on one port of the one address, each with a queue of its own: the system spreads the
/// new connections among them (`SO_REUSEPORT`), so that a burst that would overflow one queue fills none, and each may
/// be taken from by a thread of its own. A port that another socket listens on is refused as `OpenListeningSocket`
/// refuses it; the system lets another process of the same user join the port later, which no server of ours asks.
/// `OpenSharingSocket` joins the sockets, as when one of them is opened again.
std::vector<int> OpenListeningSockets(const std::string& host, int port, int count, std::string_view service);
int OpenSharingSocket(const std::string& host, int port, std::string_view service);

/// The port that the socket is bound to.
int LocalPort(int socket);

/// The address that a peer's connections are counted under: an IPv4 address, or the network of an IPv6 one (its
/// first 64 bits), since a single household or attacker is given a whole such network; a 6to4 address (2002::/16) as
/// the IPv4 address that it carries, whose every network it is.
std::string AddressKey(const sockaddr_storage& peer);

} // namespace Corvel::Server
