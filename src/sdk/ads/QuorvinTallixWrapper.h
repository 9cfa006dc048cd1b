#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "sdk/ads/Placement.h"

#include <functional>
#include <optional>
#include <string>

namespace Corvel {

class Node;

/// The game's way to show full-screen ads. Each request gets one result; grant a reward only on true.
class QuorvinTallixWrapper final : public Object, public IService, public IDebuggable {
public:
    using ResultCallback = std::function<void(bool)>;

    /// A show is failed after this long without an answer.
    static constexpr float SlowAdCallbackSeconds = 90.f;

    /// With the availability of a video.
    Event<bool> SkipAdsStatusChanged;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Tie a callback that captures `this` to its owner with `WhileAlive`. It may be empty.
    void ShowRv(ResultCallback onComplete, Placement placement, const Handle<Node>& sourceTransform = {});
    Task<bool> ShowRvAsync(Placement placement, const Handle<Node>& sourceTransform = {},
                           const CancellationToken& cancellationToken = {});
    /// The game asks `GameManager`, which applies the pacing first.
    void ShowInterstitial(ResultCallback onComplete, bool ignoreConditions, const std::string& interstitialType) const;

    bool IsRvAvailable() const;
    /// -1 before the first.
    int GetSecondsSinceLastRv() const;
    static std::string GetRvSdkState();
    /// Calls back at once, and at each change for as long as `owner` lives.
    void SubscribeOnRvLoadingComplete(const Object* owner, const ResultCallback& callback);
    void UnsubscribeOnRvLoadingComplete(const Object* owner);
    void SubscribeOnRvNotAvailable(const Object* owner, Action callback) const;
    void UnSubscribeOnRvNotAvailable(const Object* owner) const;

    /// Every video is available, and succeeds at once.
    bool IsSkipAdsEnabled() const;
    void SetSkipAdsEnabled(bool isEnabled);
    /// Every video and interstitial succeeds at once.
    bool IsSimulateAdsEnabled() const;
    void SetSimulateAdsEnabled(bool isEnabled);

    static bool IsAppClosing();

private:
    struct RvRequest {
        Placement Where = Placement::none;
        ResultCallback OnComplete;
        double RequestedAtRealtime = 0;
        bool ConsumesLoadedRv = false;
        bool NotifyAdaptiveCooldownOnSuccess = false;
    };

    void StartRv(const RvRequest& request);
    void CompleteRv(const RvRequest& request, bool result);
    Task<> ShowLoadingWhenSlow();
    void EndWaitingFeedback(bool result);

    std::optional<double> _lastRvClosedAt;
    Task<> _showLoading;
    bool _isLoadingShown = false;
};

} // namespace Corvel
