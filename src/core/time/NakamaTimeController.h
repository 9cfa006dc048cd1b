#pragma once

#include "core/time/CorrectedClock.h"
#include "core/time/ITimeController.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// The game's clock, corrected against a time endpoint so that setting this machine's clock does not move it. When no
/// endpoint answers in time it falls back to the machine's.
class NakamaTimeController final : public Object, public ITimeController {
public:
    /// The endpoints, in the order in which they are asked.
    explicit NakamaTimeController(std::vector<std::string> providers) : _providers(std::move(providers)) {}

    DateTime LocalNow() override { return _clock.LocalNow(); }
    DateTime UtcNow() override { return _clock.UtcNow(); }
    DateTime LocalNowUncached() const { return _clock.LocalNowUncached(); }
    bool IsSynced() const override { return _isSynced; }
    bool IsUnavailable() const override { return _isUnavailable; }
    void StartSync() override;
    void StopSync() override { _sync.Cancel(); }

private:
    Task<> SyncAsync(CancellationToken token);
    Task<> TimeOutAsync(CancellationToken token);
    std::string ProviderFor(int attempt) const;
    void Apply(DateTime serverUtc);
    void FallBack();

    std::vector<std::string> _providers;
    CorrectedClock _clock;
    CancellationSource _sync;
    bool _isSynced = false;
    bool _isUnavailable = false;
};

} // namespace Corvel
