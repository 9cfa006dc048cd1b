#include "server/accounts/SignIns.h"

#include "server/core/Attempts.h"
#include "server/core/Call.h"
#include "server/core/Standing.h"
#include "server/core/Status.h"

#include <string>

namespace Corvel::Server::SignIns {
namespace {

/// An account's sign-ins of any kind: a game that starts a thousand times in an hour still signs in, and a loop
/// is slowed to one a second.
constexpr auto AnyOfAccount = AttemptRate::PerHour("sign-ins-of-account", 3'600);
/// By password, which hashes: a game that keeps its session signs in by password once on each device.
constexpr auto PasswordsOfAccount = AttemptRate::PerHour("password-sign-ins-of-account", 60);

struct Bound {
    AttemptRate OfAccount;
    AttemptRate OfNetwork;
};

Bound BoundOf(const Call& call, Way way) {
    if (way == Way::Password) {
        return {PasswordsOfAccount,
                AttemptRate::PerHour("password-sign-ins-of-network", call.Config.NetworkPasswordSignIns)};
    }
    return {AnyOfAccount, AttemptRate::PerHour("sign-ins-of-network", call.Config.NetworkSignIns)};
}

/// A network's sign-ins are counted apart for each standing that it has (`Standing`): a stranger's loops on it use up
/// only those of strangers, and a network where players of standing play keeps theirs.
std::string NetworkTarget(const Call& call) {
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    return Attempts::Pair(network, std::to_string(static_cast<int>(call.Standings.OfNetwork(network))));
}

void Require(Call& call, const Bound& bound, const Signer& signer) {
    if (!signer.IsKnown && Attempts::WaitOf(call, bound.OfNetwork, NetworkTarget(call)) > 0) {
        throw Refusal(StatusCode::ResourceExhausted,
                      "Too many sign-ins from your network. Wait a few minutes and try again.");
    }
    if (!signer.UserId.empty() && Attempts::WaitOf(call, bound.OfAccount, signer.UserId) > 0) {
        throw Refusal(StatusCode::ResourceExhausted,
                      "Too many sign-ins to this account. Wait a few minutes and try again.");
    }
}

} // namespace

void RequireTurn(Call& call, Way way, const Signer& signer) {
    Require(call, BoundOf(call, Way::Any), signer);
    if (way != Way::Any) {
        Require(call, BoundOf(call, way), signer);
    }
}

void Count(Call& call, Way way, const Signer& signer) {
    const auto bound = BoundOf(call, way);
    Attempts::Add(call, bound.OfAccount, signer.UserId);
    if (!signer.IsKnown) {
        Attempts::Add(call, bound.OfNetwork, NetworkTarget(call));
    }
}

} // namespace Corvel::Server::SignIns
