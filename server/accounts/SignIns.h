#pragma once

#include <string_view>

namespace Corvel::Server {

class Call;

/// How often one account is signed in to, and one network signs in. Each sign-in costs a write and starts a session,
/// and one by password costs a hash too, so that a stranger's loops of right sign-ins to accounts of his own are
/// bounded as a guesser's wrong ones are; a player signs in a few times a day, and a household or a class some more.
namespace SignIns {

enum class Way { Any, Password };

/// Refuses with ResourceExhausted while the account, or the caller's network, has used up its sign-ins of this way, or
/// of any way; `userId` is empty before the account is known, and then only the network's are asked.
void RequireTurn(Call& call, Way way, std::string_view userId);

/// Counts a sign-in of this way to the account from the caller's network.
void Count(Call& call, Way way, std::string_view userId);

} // namespace SignIns
} // namespace Corvel::Server
