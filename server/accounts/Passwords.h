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

/// An unknown address is refused like a wrong password, and takes as long.
void RequireMatch(Call& call, const Identity& address, std::string_view password);

} // namespace Passwords
} // namespace Corvel::Server
