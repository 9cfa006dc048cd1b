/*
 * Polls the network while monitoring runs and raises an event when an answer differs from the one
 * before. StartMonitoring detaches the loop, which asks the derived class's IsConnectedAsync in
 * each round. The token from _monitoring reaches both the checks and the waits between them.
 */
#include "sdk/core/connectivity/ConnectivityProvider.h"

#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <utility>

namespace Corvel::Sdk {

void ConnectivityProvider::StartMonitoring() {
    PollAsync(_monitoring.Restart()).Forget();
}

Task<> ConnectivityProvider::PollAsync(CancellationToken token) {
    while (true) {
        if (Application::IsPaused()) {
            // Holds off new checks during a pause; one already under way can still finish and
            // raise.
            co_await Wait::While(Application::IsPaused, token);
        }
        const NetworkState state =
            co_await IsConnectedAsync(token) ? NetworkState::Connected : NetworkState::Disconnected;
        // The new state is stored before the event, so a handler that calls CurrentState sees it.
        // The first answer differs from Unknown and is raised.
        if (std::exchange(_state, state) != state) {
            Log::Guard([&] { OnConnectivityChanged.Raise(state); });
        }
        co_await Wait::UnscaledSeconds(_intervalSeconds, token);
    }
}

Task<bool> ApplicationReachabilityProvider::IsConnectedAsync(CancellationToken /*token*/) {
    return FromResult(Reachability::IsOnline());
}

ConnectivityProbeProvider::ConnectivityProbeProvider(float intervalSeconds, std::string url,
                                                     std::string expectedResponse, float timeoutSeconds)
    : ConnectivityProvider(intervalSeconds),
      _url(std::move(url)),
      _expectedResponse(std::move(expectedResponse)),
      _timeoutSeconds(timeoutSeconds) {}

Task<bool> ConnectivityProbeProvider::IsConnectedAsync(CancellationToken token) {
    const HttpResponse response = co_await Http::GetAsync(_url, _timeoutSeconds, token);
    // An empty expected text accepts any successful answer. Otherwise "ok" matches a body of
    // "Status: OK".
    co_return response.IsSuccess() &&
        (_expectedResponse.empty() || Strings::ContainsIgnoreCase(response.Body, _expectedResponse));
}

} // namespace Corvel::Sdk
