#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;
struct Identity;

/// Hashing is slow, so other calls run meanwhile.
namespace Passwords {

/// Refuses a password that is too short or too long.
std::string Hash(Call& call, std::string_view password);

/// An unknown address is refused like a wrong password, and takes as long. `deviceToken`, from an earlier sign-in to
/// the address (see `KnownDevices`), gives the try a turn of its own; empty for none.
void RequireMatch(Call& call, const Identity& address, std::string_view password, std::string_view deviceToken = {});

} // namespace Passwords
} // namespace Corvel::Server
