#pragma once

#include "engine/object/Object.h"
#include "sdk/core/connectivity/ConnectivityProvider.h"
#include "sdk/core/connectivity/IConnectivityService.h"
#include "sdk/core/services/IDisposable.h"

namespace Corvel::Sdk {

/// Passes a provider's changes on, holding them back while the application is paused. It monitors from its creation.
class ConnectivityService final : public Object, public IConnectivityService, public IDisposable {
public:
    explicit ConnectivityService(Ref<ConnectivityProvider> provider);

    NetworkState CurrentState() const override { return _provider->CurrentState(); }
    void Dispose() override;

private:
    void RaiseIfChanged();

    Ref<ConnectivityProvider> _provider;
    NetworkState _lastFiredState = NetworkState::Unknown;
};

} // namespace Corvel::Sdk
