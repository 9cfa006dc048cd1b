#pragma once

#include "backend/client/auth/SessionStore.h"
#include "backend/client/package/NakamaApiEvents.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/package/NakamaTrackerRegistry.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityService.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Corvel::Sdk {
class IConnectivityService;
}

namespace Corvel::Backend {

class GrpcNakamaApiClient;

/// What the start-up, the device's sign-in and the recovery all work with.
struct AuthContext {
    Ref<NakamaServer> Server;
    const NakamaSettingsAsset& Settings;
    Ref<IdentityService> Identity;
    Ref<SessionStore> Sessions;
    Ref<NakamaTrackerRegistry> Trackers;
    /// Without one, the device counts as online.
    std::shared_ptr<Sdk::IConnectivityService> Connectivity;

    /// Throws `std::logic_error` until the server has readied it.
    Ref<GrpcNakamaApiClient> GetApiClient() const;
    /// One refresh, under the start-up's time-out.
    Task<Session> RefreshAsync(const std::string& refreshToken, CancellationToken token) const;
    bool IsOffline() const;
    std::string ConnectivityName() const;
};

} // namespace Corvel::Backend
