#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// What a device that signed in to an address keeps, so that its password goes ahead of strangers' guesses there: a
/// token that the server signs for that address and its owner, given at each sign-in there. A stranger has none for an
/// address that it never signed in to; one that guesses wrong with a stolen one loses it, and a try with it holds it
/// until the try is over, so that a copy sent many times at once buys one guess.
namespace KnownDevices {

/// A new token for the caller's device, which has just proved the address of the user: good for as long as signing in
/// proves a network (`Guesses::KnownSeconds`).
std::string Issue(Call& call, const Identity& address, std::string_view userId);

/// Whether the token was given for this address of this user, lately, has not guessed wrong since and is held by no
/// other try; if so, this try holds it until `Give` or `Lose`, or a while if neither comes.
bool Take(Call& call, const Identity& address, std::string_view userId, std::string_view token);

/// The try that held the token is over and guessed nothing wrong.
void Give(Call& call, std::string_view token);

/// Takes no more of the token, whose device guessed wrong with it.
void Lose(Call& call, std::string_view token);

} // namespace KnownDevices
} // namespace Corvel::Server
