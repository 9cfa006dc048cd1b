#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// One-time codes that prove an e-mail address. A code is good only for the user who asked for it, or only for
/// signing in when nobody was signed in.
namespace EmailCodes {

/// Mails a new code, or puts it into the outbox, in place of the address's last one. `mayMail`, when given, runs once
/// the request is counted: a refusal that it throws keeps the count, so that what it tells costs what a mail does.
void Send(Call& call, const Identity& address, const std::function<void()>& mayMail = {});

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
