#pragma once

#include <string_view>

namespace Corvel::Server {

class Call;

/// How often one account is signed in to, and one network signs in. Each sign-in costs a write and starts a session,
/// and one by password costs a hash too, so that a stranger's loops of right sign-ins to accounts of his own are
/// bounded as a guesser's wrong ones are; a player signs in a few times a day, and a household or a class some more.
namespace SignIns {

enum class Way { Any, Password };

/// Who signs in: the account, empty before it is known; and whether the device is known to it (an identity that the
/// account had before this sign-in, or a device that proved the address with its token). A known device's sign-ins
/// are its account's own count: a shared network, a carrier's address or a campus, where others loop theirs, never
/// turns it away, and it takes nothing of the network's count.
struct Signer {
    std::string_view UserId;
    bool IsKnown = false;
};

/// Refuses with ResourceExhausted while the account, or the caller's network for a device it does not know, has used
/// up its sign-ins of this way, or of any way.
void RequireTurn(Call& call, Way way, const Signer& signer);

/// Counts a sign-in of this way to the account, and from the caller's network for a device it does not know.
void Count(Call& call, Way way, const Signer& signer);

} // namespace SignIns
} // namespace Corvel::Server
