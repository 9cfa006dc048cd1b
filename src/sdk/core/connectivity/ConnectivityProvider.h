/*
 * Holds the polling base class and two ways of checking. The base owns the interval, the last
 * state and the cancellation source, while a derived class supplies IsConnectedAsync.
 * StopMonitoring cancels the source behind the loop's token and leaves the last state readable.
 */
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "sdk/core/connectivity/IConnectivityService.h"

#include <string>

namespace Corvel::Sdk {

/// Finds out, at intervals while the application runs, whether the network is there.
class ConnectivityProvider : public Object {
public:
    Event<NetworkState> OnConnectivityChanged;

    // Unknown until the first check has finished.
    NetworkState CurrentState() const { return _state; }
    void StartMonitoring();
    void StopMonitoring() { _monitoring.Cancel(); }

protected:
    explicit ConnectivityProvider(float intervalSeconds) : _intervalSeconds(intervalSeconds) {}

    virtual Task<bool> IsConnectedAsync(CancellationToken token) = 0;

private:
    Task<> PollAsync(CancellationToken token);

    // Counted from the end of one check to the start of the next, so a 2-second probe with an
    // interval of 10 gives a round of about 12 seconds.
    float _intervalSeconds;
    NetworkState _state = NetworkState::Unknown;
    CancellationSource _monitoring;
};

/// Believes the engine.
class ApplicationReachabilityProvider final : public ConnectivityProvider {
public:
    explicit ApplicationReachabilityProvider(float intervalSeconds) : ConnectivityProvider(intervalSeconds) {}

private:
    Task<bool> IsConnectedAsync(CancellationToken token) override;
};

/// Asks an address, whose answer must contain the expected text.
class ConnectivityProbeProvider final : public ConnectivityProvider {
public:
    ConnectivityProbeProvider(float intervalSeconds, std::string url, std::string expectedResponse,
                              float timeoutSeconds);

private:
    Task<bool> IsConnectedAsync(CancellationToken token) override;

    std::string _url;
    std::string _expectedResponse;
    float _timeoutSeconds;
};

} // namespace Corvel::Sdk
