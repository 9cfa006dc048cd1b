/*
 * Relays the provider's state to its own subscribers, comparing it with the state last passed on.
 */
#include "sdk/core/connectivity/ConnectivityService.h"

#include "engine/runtime/Application.h"

#include <utility>

namespace Corvel::Sdk {

ConnectivityService::ConnectivityService(Ref<ConnectivityProvider> provider) : _provider(std::move(provider)) {
    _provider->OnConnectivityChanged.Subscribe(this, [this](NetworkState) { RaiseIfChanged(); });
    Application::PauseChanged().Subscribe(this, [this](bool) { RaiseIfChanged(); });
    // Started last, so that even a check that finishes at once finds the subscription in place.
    _provider->StartMonitoring();
}

void ConnectivityService::Dispose() {
    _provider->OnConnectivityChanged.UnsubscribeAll(this);
    Application::PauseChanged().UnsubscribeAll(this);
    _provider->StopMonitoring();
}

void ConnectivityService::RaiseIfChanged() {
    const NetworkState state = CurrentState();
    // The pause test comes first so that a paused call leaves _lastFiredState alone; the call on
    // resuming then compares with what subscribers last heard.
    if (!Application::IsPaused() && std::exchange(_lastFiredState, state) != state) {
        OnConnectivityChanged.Raise(state);
    }
}

} // namespace Corvel::Sdk
