#pragma once

#include <filesystem>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// One-time codes that prove an e-mail address. A code is good only for the user who asked for it, or only for
/// signing in when nobody was signed in.
namespace EmailCodes {

/// Mails a new code, or puts it into the outbox, in place of the address's last one.
void Send(Call& call, const Identity& address);

/// Counts, and keeps, a request for a code that is answered with whose the address is instead, and refuses past the
/// network's bound: so that a stranger learns which addresses have accounts no faster than codes are mailed. A network
/// that signed in to the address lately asks freely, as the owner's game does before each sign-in there.
void CountLookup(Call& call, const Identity& address);

/// Refuses at no cost, as `Redeem` would, while the caller's network must wait before it tries another code there.
void RequireTurn(Call& call, const Identity& address);

/// Uses the code up, or refuses with PermissionDenied.
void Redeem(Call& call, const Identity& address, std::string_view code);

/// Drops the codes of an older server, which kept them by the address itself.
void ForgetPlainAddresses(Call& call);

/// Where the latest message to an address lies, by the keyed digest of the address (`Identities::DigestOf`).
std::filesystem::path OutboxFile(const std::filesystem::path& dataFolder, std::string_view digest);

} // namespace EmailCodes
} // namespace Corvel::Server
