#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// What a device that signed in to an address keeps, so that its password has a turn of its own however many
/// strangers guess at other addresses: a token that the server signs for that address and its owner, given at each
/// sign-in there. A stranger has none for an address that it never signed in to, and one that guesses wrong with it
/// loses it.
namespace KnownDevices {

/// A new token for the caller's device, which has just proved the address of the user: good for as long as signing in
/// proves a network (`Guesses::KnownSeconds`).
std::string Issue(Call& call, const Identity& address, std::string_view userId);

/// Whether the token was given for this address of this user, lately, and has not guessed wrong since.
bool Proves(Call& call, const Identity& address, std::string_view userId, std::string_view token);

/// Takes no more of the token, whose device guessed wrong with it.
void Lose(Call& call, std::string_view token);

} // namespace KnownDevices
} // namespace Corvel::Server
