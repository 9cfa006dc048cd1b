#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Corvel {

/// Where the clocks ask for the time. Without an address they run on this machine's.
struct TimeSettings {
    /// For the game's date and time.
    std::vector<std::string> Providers;
    /// For the trusted timestamp.
    std::string ServerEndpoint;
    CORVEL_FIELDS(Providers, ServerEndpoint)

    static TimeSettings Load();
};

} // namespace Corvel
