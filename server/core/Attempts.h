#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;

/// How often a target may try something that a guesser or a flood would repeat: `Burst` tries at once, and then one
/// more for each `EverySeconds` that passes. A try beyond is refused and not counted, so a target that keeps trying
/// is slowed and never shut out, and one that stops soon has its tries back.
struct AttemptRate {
    std::string_view Kind;
    int64_t Burst;
    int64_t EverySeconds;

    /// `perHour` at once, and as many again in an hour.
    static constexpr AttemptRate PerHour(std::string_view kind, int64_t perHour) {
        return {kind, perHour, perHour > 0 ? (3600 + perHour - 1) / perHour : 3600};
    }
};

/// Tries that a target has had: wrong passwords and codes, mailed codes, new accounts. A target is what the tries aim
/// at or come from, such as an address, a network, or both together; it is kept only as a keyed digest.
namespace Attempts {

/// Seconds until the target may try once more; 0 while it has tries left.
int64_t WaitOf(Call& call, const AttemptRate& rate, std::string_view target);

/// How many of the target's tries are not forgotten yet: one is, each `EverySeconds`.
int64_t CountOf(Call& call, const AttemptRate& rate, std::string_view target);

/// Whether the target has had a try that is not forgotten yet.
bool HasTried(Call& call, const AttemptRate& rate, std::string_view target);

/// Counts one try of the target. A later refusal of the call undoes it, unless the call keeps its writes.
void Add(Call& call, const AttemptRate& rate, std::string_view target);

/// Forgets the target's tries, as after it proved itself.
void Forget(Call& call, const AttemptRate& rate, std::string_view target);

/// Refuses with ResourceExhausted and the message, keeping what the call wrote, unless the target has a try left;
/// otherwise counts one.
void Count(Call& call, const AttemptRate& rate, std::string_view target, std::string_view message);

/// Remembers something of the target for some days, such as that it signed in.
void Remember(Call& call, std::string_view kind, std::string_view target, int64_t seconds);
bool IsRemembered(Call& call, std::string_view kind, std::string_view target);
/// Remembers it unless it is remembered already: whether this call was the one that did. Two calls at once never
/// both do.
bool Claim(Call& call, std::string_view kind, std::string_view target, int64_t seconds);
/// Forgets what was remembered.
void Forget(Call& call, std::string_view kind, std::string_view target);

/// What a peer such as "ipv4:10.0.0.2:51234" is counted by: an IPv4 address as it is, and an IPv6 one by its /64
/// network, the least that one subscriber is given.
std::string NetworkOfPeer(std::string_view peer);

/// A wider network than `NetworkOfPeer`'s, for what a stranger with many networks could repeat: an IPv6 site, its
/// first 48 bits, which holds 65,536 networks of 64; an IPv4 address as it is, since they are few and dear.
std::string WideNetworkOfPeer(std::string_view peer);

/// What a newcomer is told apart by: the peer's site (`SiteOf`).
std::string SiteOfPeer(std::string_view peer);

/// Two targets as one, such as an address and a network.
std::string Pair(std::string_view first, std::string_view second);

} // namespace Attempts

/// A bound in all on something that any stranger may ask for, such as new accounts or mailed codes, of which a quarter
/// stays kept for sites (`SiteOfPeer`) that had none of it in the last hour: a few sites that use up the rest leave
/// the newcomers their share, and a stranger with many addresses of a few sites takes one of the quarter for each site.
class ShareOfAll {
public:
    /// `kind` names its counts; `perHour` is the bound.
    ShareOfAll(Call& call, std::string_view kind, int perHour);

    /// Whether the caller's site may have one more now. When it may not, says `meaning` in the log once an hour at
    /// most: that the bound is met and what happens past it; the caller keeps that write with its refusal.
    bool HasRoom(std::string_view meaning);
    /// Counts one for the caller's site. Past the bound, as for a caller that no bound holds, it counts in the shared
    /// three quarters.
    void Take();

private:
    Call& _call;
    std::string _site;
    std::string _sharedKind;
    std::string _keptKind;
    std::string _madeKind;
    AttemptRate _shared;
    AttemptRate _kept;
};
} // namespace Corvel::Server
