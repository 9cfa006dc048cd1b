#pragma once

#include <string>
#include <vector>

namespace Corvel::Server {

/// IPv6 addresses that stand for machines of many networks, all on this machine: a unique local prefix that no
/// interface here carries, fdc7:5c0e::/32, routed as local to the loopback device. A socket bound to one of them
/// reaches the machine's own servers, and what they answer comes back over loopback: nothing leaves the machine.
/// The clients connect to [::1], so the server listens on "::".
namespace LoopbackIpv6 {

/// Empty while the prefix is routed to loopback, which it routes itself the first time when it may; otherwise why it
/// cannot be, such as "not root" or "no IPv6", for a test to skip on.
std::string WhyNot();

/// Whether the address is one of the prefix's.
bool Has(const std::string& address);

/// The `count` first addresses of the `which`th network of `bits` bits (48 or 56) of the prefix, each in a /64 of its
/// own: for the first /48, fdc7:5c0e:0:0::1, fdc7:5c0e:0:1::1 and on.
std::vector<std::string> OfOneNetwork(int bits, int count, int which = 0);

/// The address in the last /64 of that network, the one that sorts highest in it.
std::string LastOf(int bits, int which = 0);

} // namespace LoopbackIpv6

} // namespace Corvel::Server
