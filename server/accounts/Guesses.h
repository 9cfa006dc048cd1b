#pragma once

#include "server/core/Attempts.h"
#include "server/core/Status.h"

#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// The bounds on one kind of secret that proves an address, a password or a mailed code.
struct GuessLimits {
    /// One network's wrong tries at one address.
    AttemptRate OfPair;
    /// Everybody's at one address: past it, a network that has guessed wrong there lately must wait, and one that has
    /// not, such as the owner's, still tries.
    AttemptRate OfAddress;
    /// What the player reads when the network must wait.
    std::string_view WaitMessage;
};

/// The tries of the caller's network at one address. The guesser pays for its wrong tries and the owner does not: a
/// network is slowed for its own, and for those of its neighbours at other addresses only where it has not signed in
/// before.
class Guesses {
public:
    /// Signing in proves a network for this long.
    static constexpr int64_t KnownSeconds = 30 * 24 * 60 * 60;

    Guesses(Call& call, const Identity& address, const GuessLimits& limits);

    /// Refuses with ResourceExhausted while the network must wait.
    void RequireTurn();

    /// Counts the wrong try, keeping it, and refuses with the code and message given, or with the wait when the network
    /// has no try left.
    [[noreturn]] void Wrong(StatusCode code, std::string_view message);

    /// Forgets the network's wrong tries at the address, and remembers that it signed in there.
    void Right();

    /// Whether the network signed in to this address lately.
    bool IsKnown();

    /// The caller's network and the address, as one target.
    const std::string& Pair() const { return _pair; }

    /// Wrong passwords and codes of one network at every address.
    static AttemptRate FailuresOfNetwork(const Call& call);

private:
    [[noreturn]] void Refuse(std::string_view message);

    Call& _call;
    const GuessLimits& _limits;
    std::string _address;
    std::string _network;
    std::string _pair;
};

} // namespace Corvel::Server
