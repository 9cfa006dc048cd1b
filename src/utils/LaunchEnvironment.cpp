/*
 * Reads the launcher's setting from the process environment, with an unset variable becoming an
 * empty string.
 */
#include "utils/LaunchEnvironment.h"

#include <cstdlib>

namespace Corvel {

std::string LaunchEnvironment::SdkHost() {
    const char* host = std::getenv("CORVEL_SDK_HOST");
    return host != nullptr ? std::string(host) : std::string();
}

} // namespace Corvel
