#include "server/core/Addresses.h"

#include <fmt/format.h>

namespace Corvel::Server {

std::string HostPart(std::string_view host) {
    const bool isBareIpv6 = host.find(':') != std::string_view::npos && !host.starts_with('[');
    return isBareIpv6 ? fmt::format("[{}]", host) : std::string(host);
}

bool IsWildcard(std::string_view host) {
    return host.empty() || host == "0.0.0.0" || host == "::" || host == "[::]";
}

} // namespace Corvel::Server
