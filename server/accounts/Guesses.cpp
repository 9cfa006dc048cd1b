/*
 * Slows wrong tries at an address through three counts: of the network at that address, of the
 * address, and of the network everywhere. RequireTurn reads them before a secret is checked, and
 * the caller then reports the outcome through Wrong or Right.
 */
#include "server/accounts/Guesses.h"

#include "server/accounts/Identities.h"
#include "server/core/Call.h"

namespace Corvel::Server {
namespace {

constexpr std::string_view SignedIn = "signed-in";

} // namespace

// The limits are held by reference and must outlive this object.
Guesses::Guesses(Call& call, const Identity& address, const GuessLimits& limits)
    : _call(call),
      _limits(limits),
      _address(address.Subject),
      _network(Attempts::NetworkOfPeer(call.Peer)),
      _pair(Attempts::Pair(address.Subject, _network)) {}

AttemptRate Guesses::FailuresOfNetwork(const Call& call) {
    return AttemptRate::PerHour("sign-in-failures", call.Config.NetworkSignInFailures);
}

void Guesses::Refuse(std::string_view message) {
    _call.KeepWrites();
    throw Refusal(StatusCode::ResourceExhausted, std::string(message));
}

void Guesses::RequireTurn() {
    // A full address count stops only networks with wrong tries of their own there.
    if (Attempts::WaitOf(_call, _limits.OfPair, _pair) > 0 ||
        (Attempts::WaitOf(_call, _limits.OfAddress, _address) > 0 &&
         Attempts::HasTried(_call, _limits.OfPair, _pair))) {
        Refuse(_limits.WaitMessage);
    }
    if (!IsKnown() && Attempts::WaitOf(_call, FailuresOfNetwork(_call), _network) > 0) {
        Refuse("Too many failed sign-ins from your network. Wait a few minutes and try again.");
    }
}

void Guesses::Wrong(StatusCode code, std::string_view message) {
    Attempts::Add(_call, _limits.OfPair, _pair);
    Attempts::Add(_call, _limits.OfAddress, _address);
    Attempts::Add(_call, FailuresOfNetwork(_call), _network);
    // The try that uses up the last one says to wait, so that the player does not try on in vain.
    if (Attempts::WaitOf(_call, _limits.OfPair, _pair) > 0 ||
        Attempts::WaitOf(_call, _limits.OfAddress, _address) > 0) {
        Refuse(_limits.WaitMessage);
    }
    _call.KeepWrites();
    throw Refusal(code, std::string(message));
}

// Only the pair's count is cleared; those of the address and the network stay. The mark names no
// kind of secret, so a right code also makes the network known where other limits are used.
void Guesses::Right() {
    Attempts::Forget(_call, _limits.OfPair, _pair);
    Attempts::Remember(_call, SignedIn, _pair, KnownSeconds);
}

bool Guesses::IsKnown() {
    return Attempts::IsRemembered(_call, SignedIn, _pair);
}

} // namespace Corvel::Server
