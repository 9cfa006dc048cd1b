#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "sdk/core/connectivity/IConnectivityService.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/time/ITrustedTimeService.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Sdk {

/// Follows the first time server that answers, and counts on from there by the monotonic clock. It asks again every
/// four hours, and whenever the network returns.
class TrustedTimeService final : public Object, public ITrustedTimeService, public IDisposable {
public:
    Event<> OnServerTimeSynced;

    TrustedTimeService(Handle<IConnectivityService> connectivity, std::vector<std::string> dateServerUrls,
                       std::string timeServiceUrl);

    DateTime UtcNow() override;
    std::int64_t Timestamp() const override;
    /// Whether the last synchronisation came from a server.
    bool Trusted() const { return _isTrusted; }
    void SetSyncedTime(std::int64_t epochSecs);
    void Dispose() override;

private:
    void OnConnectivityChanged(NetworkState state);
    void ResetTime();
    void CountFrom(std::int64_t epochSecs);
    Task<> KeepSynchronizedAsync(CancellationToken token);
    Task<> GetServerTime(CancellationToken token);

    Handle<IConnectivityService> _connectivityService;
    std::vector<std::string> _dateServerUrls;
    std::string _timeServiceUrl;
    CancellationSource _synchronization;
    /// The Unix time at which the monotonic clock read zero.
    std::atomic<double> _monotonicOrigin = 0;
    bool _isTrusted = false;
    bool _debugOverrideDateTime;
    TimeSpan _debugCheatOffset;
};

} // namespace Corvel::Sdk
