/*
 * Gives the sign-in code a ready API client, a refresh with a time limit and the state of the
 * network.
 */
#include "backend/client/auth/AuthContext.h"

#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "engine/data/Enum.h"
#include "sdk/core/connectivity/IConnectivityService.h"

#include <stdexcept>
#include <string>

namespace Corvel::Backend {

Ref<GrpcNakamaApiClient> AuthContext::GetApiClient() const {
    const auto client = Server->GetClient<GrpcNakamaApiClient>();
    if (!client->IsReady()) {
        throw std::logic_error("INakamaApiClient is not initialized.");
    }
    return client;
}

Task<Session> AuthContext::RefreshAsync(const std::string& refreshToken, CancellationToken token) const {
    // This function is no coroutine, so GetApiClient runs at once and its std::logic_error comes
    // from the call itself, not from awaiting the task. The token is captured by copy because the
    // parameter is only a reference.
    const auto refresh = [client = GetApiClient(), refreshToken](CancellationToken bounded) {
        return client->SessionRefreshAsync(refreshToken, bounded);
    };
    return BackendWaits::WithTimeout<Session>(refresh, Settings.ResolveInitTimeoutMs(), std::move(token));
}

bool AuthContext::IsOffline() const {
    // Each state other than Connected counts as offline.
    return Connectivity && Connectivity->CurrentState() != Sdk::NetworkState::Connected;
}

std::string AuthContext::ConnectivityName() const {
    // Needs a Connectivity; there is one whenever IsOffline has answered true.
    return Enum::Name(Connectivity->CurrentState());
}

} // namespace Corvel::Backend
