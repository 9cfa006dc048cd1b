#pragma once

#include "core/async/AsyncWatcher.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <functional>
#include <string>

namespace Corvel {

/// Gives one show of an ad exactly one result: the SDK's, or a failure when it stays silent for too long while the game
/// has the focus.
class AdHangTimeoutSession final : public Object {
public:
    using ResultCallback = std::function<void(bool)>;
    using ShowAction = std::function<void(ResultCallback)>;

    AdHangTimeoutSession(float foregroundTimeoutSeconds, std::string logLabel, ResultCallback onResult);

    /// What `showAd` throws is logged, and ends the show as a failure.
    void Begin(const ShowAction& showAd);
    bool IsResolved() const { return _callbackHandled; }
    void AbortOnException() { Resolve(false); }

private:
    void OnSdkCallback(bool result);
    Task<> RunTimeout(CancellationToken token);
    void Resolve(bool result);

    AsyncWatcher _watcher;
    float _foregroundTimeoutSeconds;
    std::string _logLabel;
    ResultCallback _onResult;
    bool _callbackHandled = false;
};

/// Starts a watched show.
class AdHangTimeoutRunner {
public:
    static Ref<AdHangTimeoutSession> Begin(float foregroundTimeoutSeconds, std::string logLabel,
                                           const AdHangTimeoutSession::ShowAction& showAd,
                                           AdHangTimeoutSession::ResultCallback onResult);
};

} // namespace Corvel
