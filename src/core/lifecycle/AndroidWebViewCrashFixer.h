#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

/// Warms the platform's web view up just after the start, and tells crash reports whether the game was paused.
class AndroidWebViewCrashFixer final : public AsyncBehaviour {
private:
    void OnWake() override;
    void OnApplicationPause(bool paused) override;
    Task<> WarmUpAsync(CancellationToken token);
};

} // namespace Corvel
