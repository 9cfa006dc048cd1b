#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// How much of the address space a prefix spans, widest first: the widths at which addresses are handed out, and at
/// which a stranger's addresses cost him more the wider he spreads them.
///
/// | Width        | IPv6 | IPv4    | Who holds one                                              |
/// |--------------|------|---------|------------------------------------------------------------|
/// | `Provider`   | /32  | /16     | a provider, a tunnel broker                                |
/// | `Block`      | /40  | /16     | a provider's region, a large host's customers              |
/// | `Site`       | /48  | /24     | a site, a host's customer, a tunnel's user                 |
/// | `Line`       | /56  | address | a home line                                                |
/// | `Subscriber` | /64  | address | one network of a home, one machine of a host               |
///
/// IPv4 has three widths of its own: where it has none, the wider one stands again (`IsOwn` says which).
enum class Width { Provider, Block, Site, Line, Subscriber };
inline constexpr std::size_t Widths = 5;

/// A source's prefixes at every width, widest first: what every bound that a crowd can fill weighs its holders by.
struct Prefixes {
    /// Each as "2001:db8::/48", "10.0.0.0/24", or an IPv4 address alone, "10.0.0.2".
    std::array<std::string, Widths> At;

    /// Of an address ("10.0.0.2", "::ffff:10.0.0.2", "2001:db8::1"), an IPv6 network ("2001:db8:1:2::/64") or a peer
    /// as a call is told it ("ipv4:10.0.0.2:5000", "ipv6:[2001:db8::1]:5000"). Anything else is a network of its own,
    /// the same text at every width.
    static Prefixes Of(std::string_view source);

    const std::string& operator[](Width width) const { return At[static_cast<std::size_t>(width)]; }
    /// Whether the width is one of the address's own, rather than the wider one standing again.
    bool IsOwn(Width width) const;
};

/// The source's prefix of that width, as `Prefixes::Of` gives it.
std::string PrefixOf(std::string_view source, Width width);

/// What a newcomer is told apart by, and strangers weighed together by: its `Site`.
std::string SiteOf(std::string_view source);

/// How many of a bound of `capacity` one prefix of that width may hold, of holders of one level, before its excess
/// stands as strangers do: a provider's a quarter, a block's an eighth, a site's a sixteenth, a line's and a
/// subscriber's a thirty-second; never less than a household's places (`LeastPrefixShare`).
std::int64_t PrefixShareOf(Width width, std::int64_t capacity);
inline constexpr std::int64_t LeastPrefixShare = 8;

} // namespace Corvel::Server
