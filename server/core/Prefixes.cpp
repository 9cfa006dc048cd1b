#include "server/core/Prefixes.h"

#include "server/core/Addresses.h"

#include <algorithm>

namespace Corvel::Server {
namespace {

/// The bits of each width, widest first.
constexpr std::array<int, Widths> Ipv6Bits{32, 40, 48, 56, 64};
constexpr std::array<int, Widths> Ipv4Bits{16, 16, 24, 32, 32};
/// What a bound's share of one prefix of each width is, as the part of it: a quarter, an eighth and on.
constexpr std::array<std::int64_t, Widths> PartOfBound{4, 8, 16, 32, 32};

/// The address of a peer as a call is told it: its scheme, port and brackets taken off.
std::string_view HostOf(std::string_view peer) {
    for (const std::string_view scheme : {"ipv4:", "ipv6:", "unix:"}) {
        if (peer.starts_with(scheme)) {
            peer.remove_prefix(scheme.size());
        }
    }
    const auto port = peer.rfind(':');
    const bool hasPort = port != std::string_view::npos && port + 1 < peer.size() &&
                         peer.find_first_not_of("0123456789", port + 1) == std::string_view::npos &&
                         (peer.starts_with('[') || peer.starts_with('%') || peer.find(':') == port);
    if (hasPort) {
        peer = peer.substr(0, port);
    }
    for (const std::string_view bracket : {"[", "%5B", "%5b"}) {
        if (peer.starts_with(bracket)) {
            peer.remove_prefix(bracket.size());
        }
    }
    for (const std::string_view bracket : {"]", "%5D", "%5d"}) {
        if (peer.ends_with(bracket)) {
            peer.remove_suffix(bracket.size());
        }
    }
    return peer;
}

} // namespace

Prefixes Prefixes::Of(std::string_view source) {
    const auto host = HostOf(source);
    Prefixes prefixes;
    for (std::size_t width = 0; width < Widths; ++width) {
        prefixes.At[width] = NetworkOf(host, Ipv4Bits[width], Ipv6Bits[width]);
    }
    return prefixes;
}

bool Prefixes::IsOwn(Width width) const {
    const auto index = static_cast<std::size_t>(width);
    return index == 0 || At[index] != At[index - 1];
}

std::string PrefixOf(std::string_view source, Width width) {
    const auto index = static_cast<std::size_t>(width);
    return NetworkOf(HostOf(source), Ipv4Bits[index], Ipv6Bits[index]);
}

std::string SiteOf(std::string_view source) {
    return PrefixOf(source, Width::Site);
}

std::int64_t PrefixShareOf(Width width, std::int64_t capacity) {
    return std::max(LeastPrefixShare, capacity / PartOfBound[static_cast<std::size_t>(width)]);
}

} // namespace Corvel::Server
