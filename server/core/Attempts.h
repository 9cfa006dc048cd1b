#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;

/// How many tries of one kind a target may have in a window of time.
struct AttemptLimit {
    std::string_view Kind;
    int64_t Tries;
    /// At most a day.
    int64_t WindowSeconds;
    /// What the player reads when the limit is reached.
    std::string_view Message;
};

/// Bounds tries that a guesser or a flood would repeat: wrong passwords and codes, mailed codes, new accounts. A target
/// is what the tries aim at, such as an address, an account or a network address; it is kept only as a digest.
namespace Attempts {

/// Counts one try against every target, and refuses with ResourceExhausted once any of them has had its limit in the
/// window, keeping the count. A later refusal of the call undoes the count, unless the call keeps its writes.
void Count(Call& call, const AttemptLimit& limit, std::initializer_list<std::string_view> targets);

/// The network address of a peer such as "ipv4:10.0.0.2:51234", without its port.
std::string HostOfPeer(std::string_view peer);

} // namespace Attempts
} // namespace Corvel::Server
