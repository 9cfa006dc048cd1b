#include "core/time/TimeSettings.h"

#include "engine/data/JsonSerializer.h"

#include <cstdlib>
#include <string>

namespace Corvel {

TimeSettings TimeSettings::Load() {
    TimeSettings settings = JsonSerializer::LoadAsset<TimeSettings>("config/time.json");
    // The game's own server tells the time too, where it serves the SDK's services.
    const char* host = std::getenv("CORVEL_SDK_HOST");
    if (settings.Providers.empty() && host != nullptr && *host != '\0') {
        settings.Providers.push_back(std::string(host) + "/v2/server_time");
    }
    return settings;
}

} // namespace Corvel
