#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

/// The host as it stands before ":PORT": an IPv6 address in brackets, anything else as it is.
std::string HostPart(std::string_view host);

/// Whether the host means every address of the machine ("0.0.0.0", "::"), which no player can reach it at.
bool IsWildcard(std::string_view host);

} // namespace Corvel::Server
