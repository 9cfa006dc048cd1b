#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

/// The host as it stands before ":PORT": an IPv6 address in brackets, anything else as it is.
std::string HostPart(std::string_view host);

/// Whether the host means every address of the machine ("0.0.0.0", "::"), which no player can reach it at.
bool IsWildcard(std::string_view host);

/// The network of an address that is `ipv4Bits` or `ipv6Bits` long, as "10.0.0.0/24" or "2001:db8::/48"; an IPv4
/// address's whole 32 bits as the address alone, "10.0.0.2". The address is IPv4 ("10.0.0.2", or mapped into IPv6 as
/// "::ffff:10.0.0.2"), IPv6, or an IPv6 network such as "2001:db8:1:2::/64"; anything else is a network of its own.
std::string NetworkOf(std::string_view address, int ipv4Bits, int ipv6Bits);

} // namespace Corvel::Server
