#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// The host as it stands before ":PORT": an IPv6 address in brackets, anything else as it is.
std::string HostPart(std::string_view host);

/// Whether the host means every address of the machine ("0.0.0.0", "::"), which no player can reach it at.
bool IsWildcard(std::string_view host);

/// Whether the IPv6 address is of 2002::/16, which carries over IPv4 the whole /48 that follows from one IPv4 address
/// (bytes 2 to 5): anyone with an IPv4 address has its 65,536 networks of 64 bits, so it stands as that address.
inline bool IsSixToFour(const std::array<unsigned char, 16>& ipv6) {
    return ipv6[0] == 0x20 && ipv6[1] == 0x02;
}

/// The network of an address that is `ipv4Bits` or `ipv6Bits` long, as "10.0.0.0/24" or "2001:db8::/48"; an IPv4
/// address's whole 32 bits as the address alone, "10.0.0.2". The address is IPv4 ("10.0.0.2", or mapped into IPv6 as
/// "::ffff:10.0.0.2", or a 6to4 address of 2002::/16, which stands as the IPv4 address that it carries), IPv6, or an
/// IPv6 network such as "2001:db8:1:2::/64"; anything else is a network of its own.
std::string NetworkOf(std::string_view address, int ipv4Bits, int ipv6Bits);

} // namespace Corvel::Server
