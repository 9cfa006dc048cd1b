#pragma once

#include "backend/client/package/BackendWaits.h"
#include "backend/client/records/Session.h"

#include <functional>
#include <vector>

namespace Corvel::Backend {

struct NakamaSettingsAsset;

/// A device sign-in that was given up on is still running.
class NativeDeviceAuthDrainTimeoutException final : public TimeoutError {
public:
    using TimeoutError::TimeoutError;
};

/// Keeps two sign-ins of one device from overlapping, since each could create an account. A time-out ends only the wait
/// for a call, so each call is remembered until it has really ended.
class DeviceAuthCalls final : public Object {
public:
    using Authenticate = std::function<Task<Session>(CancellationToken)>;

    explicit DeviceAuthCalls(const NakamaSettingsAsset& settings) : _settings(settings) {}

    /// Runs one call under the start-up's time-out.
    Task<Session> RunAsync(Authenticate authenticate, CancellationToken token);
    /// Waits until no call is left. Once it has timed out, it fails at once for as long as those calls last.
    Task<> DrainAsync(CancellationToken token);

private:
    const NakamaSettingsAsset& _settings;
    std::vector<Task<>> _running;
    Task<> _timedOutDrain;
};

} // namespace Corvel::Backend
