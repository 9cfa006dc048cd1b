#pragma once

#include "engine/data/Fields.h"
#include "sdk/core/diagnostics/DiagnosticsService.h"
#include "sdk/core/services/SettingsAsset.h"

#include <string>
#include <vector>

namespace Corvel::Sdk {

/// The settings of the core package. An address that is empty is never contacted.
struct CoreSettings : SettingsAsset<CoreSettings> {
    LogSettings Logs;

    /// Whether to probe an address; otherwise the engine's reachability is believed.
    bool EnableConnectivityService = true;
    std::string ConnectivityProbeUrl;
    std::string ConnectivityProbeExpectedResponse;
    int PollingIntervalMs = 2000;
    float RequestTimeoutSeconds = 5.f;

    /// Web servers whose "date" header gives the time, in the order of asking.
    std::vector<std::string> DateServerUrls;
    /// Asked last; answers "epoch_seconds" at "/v2/server_time".
    std::string TimeServiceUrl;

    CORVEL_FIELDS(Logs, EnableConnectivityService, ConnectivityProbeUrl, ConnectivityProbeExpectedResponse,
                  PollingIntervalMs, RequestTimeoutSeconds, DateServerUrls, TimeServiceUrl)
};

} // namespace Corvel::Sdk
