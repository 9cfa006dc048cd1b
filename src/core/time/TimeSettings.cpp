#include "core/time/TimeSettings.h"

#include "engine/data/JsonSerializer.h"
#include "utils/LaunchEnvironment.h"

#include <string>

namespace Corvel {

TimeSettings TimeSettings::Load() {
    TimeSettings settings = JsonSerializer::LoadAsset<TimeSettings>("config/time.json");
    // The game's own server tells the time too, where it serves the SDK's services: the trusted timestamp that cloud
    // save stamps its records with then counts from the same clock as the server's copies of them, whatever this
    // machine's clock says.
    if (const std::string host = LaunchEnvironment::SdkHost(); !host.empty()) {
        const std::string endpoint = host + "/v2/server_time";
        if (settings.Providers.empty()) {
            settings.Providers.push_back(endpoint);
        }
        if (settings.ServerEndpoint.empty()) {
            settings.ServerEndpoint = endpoint;
        }
    }
    return settings;
}

} // namespace Corvel
