#include "engine/platform/HeapSettings.h"

#include "engine/platform/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Corvel {
namespace {

constexpr const char* Variable = "GLIBC_TUNABLES";

/// Whether each of the settings is there, as one of the value's own.
bool HasSettings(const char* value) {
    if (value == nullptr) {
        return false;
    }
    const std::string given = std::string(":") + value + ":";
    for (std::string_view rest = HeapSettings::Tunables; !rest.empty();) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        if (given.find(std::string(":").append(rest.substr(0, end)).append(":")) == std::string::npos) {
            return false;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return true;
}

} // namespace

std::string HeapSettings::ForChild() {
    const char* current = std::getenv(Variable);
    if (HasSettings(current)) {
        return current;
    }
    std::string value = current != nullptr && *current != '\0' ? std::string(current) + ":" : std::string();
    return value.append(Tunables);
}

void HeapSettings::EnsureApplied(char** argv) {
    const char* given = std::getenv(Variable);
    if (HasSettings(given)) {
        return;
    }
    const std::optional<std::string> before = given != nullptr ? std::optional<std::string>(given) : std::nullopt;
    if (setenv(Variable, ForChild().c_str(), 1) != 0) {
        return;
    }
    // By its own path rather than /proc/self/exe, so that the process keeps its name.
    execv(Paths::Program().c_str(), argv);
    // Only reached when the program could not start again.
    if (before) {
        setenv(Variable, before->c_str(), 1);
    } else {
        unsetenv(Variable);
    }
}

} // namespace Corvel
