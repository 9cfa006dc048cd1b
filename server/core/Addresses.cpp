/*
 * Brings the text of an address into the form that goes before a port, or into the name of the
 * network that it is counted under. NetworkOf tries IPv4, then IPv6, and treats an IPv6 address
 * that carries an IPv4 one as the latter.
 */
#include "server/core/Addresses.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Corvel::Server {

std::string HostPart(std::string_view host) {
    // The host must come without a port, since any colon is taken for IPv6. One already in
    // brackets is not wrapped again.
    const bool isBareIpv6 = host.find(':') != std::string_view::npos && !host.starts_with('[');
    return isBareIpv6 ? fmt::format("[{}]", host) : std::string(host);
}

bool IsWildcard(std::string_view host) {
    return host.empty() || host == "0.0.0.0" || host == "::" || host == "[::]";
}

} // namespace Corvel::Server

namespace Corvel::Server {
namespace {

/// The first `bits` bits of the address, the rest cleared.
template <std::size_t Size>
void KeepBits(std::array<unsigned char, Size>& bytes, int bits) {
    // Clears bit by bit from the highest. With 20 bits of an IPv4 address, the first two bytes
    // stay, a third of 37 becomes 32 and the fourth 0.
    for (int bit = std::clamp(bits, 0, static_cast<int>(Size * 8)); bit < static_cast<int>(Size * 8); ++bit) {
        bytes[static_cast<std::size_t>(bit / 8)] &= static_cast<unsigned char>(~(0x80u >> (bit % 8)));
    }
}

std::string Ipv4NetworkOf(std::array<unsigned char, 4> bytes, int bits) {
    KeepBits(bytes, bits);
    const auto text = fmt::format("{}.{}.{}.{}", bytes[0], bytes[1], bytes[2], bytes[3]);
    return bits >= 32 ? text : fmt::format("{}/{}", text, bits);
}

} // namespace

std::string NetworkOf(std::string_view address, int ipv4Bits, int ipv6Bits) {
    // inet_pton takes no prefix length, so it is cut off; the caller's bits replace it.
    const std::string host(address.substr(0, address.find('/')));
    std::array<unsigned char, 4> ipv4{};
    if (inet_pton(AF_INET, host.c_str(), ipv4.data()) == 1) {
        return Ipv4NetworkOf(ipv4, ipv4Bits);
    }
    std::array<unsigned char, 16> ipv6{};
    if (inet_pton(AF_INET6, host.c_str(), ipv6.data()) != 1) {
        return std::string(address);
    }
    // Has to come before KeepBits: mapped addresses all start with 80 zero bits, so at 64 bits
    // every IPv4 caller would share one network.
    constexpr std::array<unsigned char, 12> MappedIpv4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(MappedIpv4.begin(), MappedIpv4.end(), ipv6.begin())) {
        return Ipv4NetworkOf({ipv6[12], ipv6[13], ipv6[14], ipv6[15]}, ipv4Bits);
    }
    if (IsSixToFour(ipv6)) {
        return Ipv4NetworkOf({ipv6[2], ipv6[3], ipv6[4], ipv6[5]}, ipv4Bits);
    }
    KeepBits(ipv6, ipv6Bits);
    std::array<char, INET6_ADDRSTRLEN> text{};
    inet_ntop(AF_INET6, ipv6.data(), text.data(), text.size());
    return fmt::format("{}/{}", text.data(), ipv6Bits);
}

} // namespace Corvel::Server
