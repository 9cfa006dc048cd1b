/*
 * Puts the game's requests for rewarded videos and interstitials through the ad SDK, adding a
 * timeout, logging, tracking and debug switches. A video goes from `ShowRv` to `StartRv` and ends
 * in `CompleteRv`, which undoes the preparations before telling the caller; with a debug switch
 * on, `StartRv` is left out and success is reported at once. An `RvRequest` travels by value along
 * that path, so overlapping steps do not depend on a shared current request. The switches live in
 * persistent storage and are read anew on each check.
 */
#include "sdk/ads/QuorvinTallixWrapper.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/Currency.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "meta/home/config/RvUxImprovementsConfig.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/AdHangTimeoutSession.h"
#include "sdk/ads/AdaptiveFsFrequencyService.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/analytics/UserQualityController.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/RewardedVideo.h"
#include "ui/toasts/ToastController.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

namespace {

// The exact spelling is part of the saved data; a changed key would leave a stored switch unread.
constexpr std::string_view SkipAdsEnabledKey = "SkipAdsEnabed";
constexpr std::string_view SimulateAdsEnabledKey = "Corvel.Performance.SimulateAds";
/// In game time, which stands still while an ad is on the screen.
constexpr float LoadingOverlayDelay = 2.f;

bool HasWaitingFeedback() {
    return FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

void Warn(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Ads);
}

} // namespace

void QuorvinTallixWrapper::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "QuorvinTallixWrapper");
}

void QuorvinTallixWrapper::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Skip Ads", IsSkipAdsEnabled(), [this](bool isOn) {
        SetSkipAdsEnabled(isOn);
        // Raised after the switch is stored, so the value already reflects it: true when turned
        // on, the SDK's own availability when turned off.
        SkipAdsStatusChanged.Raise(IsRvAvailable());
    });
}

void QuorvinTallixWrapper::ShowRv(ResultCallback onComplete, Placement placement, const Handle<Node>&) {
    const bool isReal = !IsSkipAdsEnabled() && !IsSimulateAdsEnabled();
    // Whether a video is loaded is noted now, before the show can change it; `CompleteRv` uses the
    // answer to date the last video.
    const RvRequest request{
        .Where = placement,
        .OnComplete = std::move(onComplete),
        .RequestedAtRealtime = Time::SinceStartup(),
        .ConsumesLoadedRv = Sdk::AdsManager::GetRewardedVideo().IsLoaded(),
        .NotifyAdaptiveCooldownOnSuccess = isReal,
    };
    // Paired with `RestoreNativeEngine` in `CompleteRv`, which the skipped and simulated paths
    // reach as well.
    ServiceController::Get<AbstractHapticController>()->ReleaseNativeEngine();
    if (isReal) {
        StartRv(request);
    } else {
        CompleteRv(request, true);
    }
}

void QuorvinTallixWrapper::StartRv(const RvRequest& request) {
    const std::string name(Enum::Name(request.Where));
    const auto show = [&](ResultCallback onResult) {
        if (HasWaitingFeedback()) {
            // Drops a delay left from an earlier request, so that only the newest one can bring up
            // the overlay.
            _showLoading.Stop();
            _showLoading = ShowLoadingWhenSlow();
        }
        ServiceController::Get<AudioManager>()->Play("RV");
        Sdk::QuorvinTallix::ShowRewardedVideo(std::move(onResult), name);
        // Tracked when the show is requested, whatever its result turns out to be.
        TrackingHelper::TrackTransaction(Currency::RV, 1.f, request.Where, {}, /*isIAP=*/false);
        ServiceController::Get<UserQualityController>()->IncreaseAdImpressions();
    };
    AdHangTimeoutRunner::Begin(SlowAdCallbackSeconds, "RV placement=" + name, show,
                               WhileAlive(this, [this, request](bool result) { CompleteRv(request, result); }));
}

void QuorvinTallixWrapper::CompleteRv(const RvRequest& request, bool result) {
    // During shutdown the result is dropped before any service is used, and the caller's callback
    // does not run.
    if (IsAppClosing()) {
        Warn(FormatText("[QuorvinTallixWrapper] Dropped RV callback for {0}: app is closing", request.Where));
        return;
    }
    if (request.ConsumesLoadedRv) {
        _lastRvClosedAt = Time::SinceStartup();
    }
    const double elapsed = Time::SinceStartup() - request.RequestedAtRealtime;
    // Only slow failures are logged: a failure after 95 seconds is, while one after 3 seconds or a
    // success after 95 is not.
    if (!result && elapsed >= SlowAdCallbackSeconds) {
        Warn(FormatText("Ads: RV failed after an abnormally long wait. placement={0} elapsed={1:F1}s skipAds={2} — "
                        "possible SDK stall.",
                        request.Where, elapsed, IsSkipAdsEnabled()));
    }
    ServiceController::Get<AbstractHapticController>()->RestoreNativeEngine();
    EndWaitingFeedback(result);
    const auto pacing = ServiceController::TryGet<AdaptiveFsFrequencyService>();
    // Only a real, successful video counts towards the pacing; skipped and simulated ones carry a
    // false flag.
    if (pacing && result && request.NotifyAdaptiveCooldownOnSuccess) {
        pacing->NotifyRewardedVideoCompleted();
    }
    // The caller comes last, so haptics, loading overlay and pacing are settled before it reacts,
    // perhaps by requesting another video.
    if (request.OnComplete) {
        request.OnComplete(result);
    }
}

Task<> QuorvinTallixWrapper::ShowLoadingWhenSlow() {
    co_await Wait::Seconds(LoadingOverlayDelay);
    if (const auto loading = ServiceController::TryGet<LoadingView>()) {
        loading->Show(LoadingViewType::Default);
        _isLoadingShown = true;
    }
}

void QuorvinTallixWrapper::EndWaitingFeedback(bool result) {
    const auto toasts = ServiceController::TryGet<ToastController>();
    if (toasts && !result && HasWaitingFeedback()) {
        toasts->ShowLocalizedToast("VideoFailedToast", "Oops! The reward couldn’t be granted.<br>Please try again.");
    }
    // Stopped before hiding, or a delay still running could show the overlay after the request has
    // ended.
    _showLoading.Stop();
    const auto loading = ServiceController::TryGet<LoadingView>();
    // The exchange comes first in the condition, so the flag is cleared even when the view is
    // gone. An overlay that this class did not show is left alone.
    if (std::exchange(_isLoadingShown, false) && loading) {
        loading->Hide();
    }
}

Task<bool> QuorvinTallixWrapper::ShowRvAsync(Placement placement, const Handle<Node>& sourceTransform,
                                             const CancellationToken& cancellationToken) {
    const CompletionSource<bool> ended;
    // A request cancelled beforehand shows no ad. Cancelling later ends only the caller's wait:
    // the video goes on, and its result still arrives in `ended`.
    if (cancellationToken.IsCancelled()) {
        ended.TrySetCancelled();
    } else {
        ShowRv([ended](bool result) { ended.TrySetResult(result); }, placement, sourceTransform);
    }
    return ended.GetTask().WithCancellation(cancellationToken);
}

void QuorvinTallixWrapper::ShowInterstitial(ResultCallback onComplete, bool ignoreConditions,
                                            const std::string& interstitialType) const {
    // Captures copies, as the answer may come long after the arguments are gone. It uses no member
    // of this object, so it needs no `WhileAlive`.
    const auto complete = [=, requestedAt = Time::SinceStartup()](bool result) {
        const double elapsed = Time::SinceStartup() - requestedAt;
        if (!result && elapsed >= SlowAdCallbackSeconds) {
            Warn(FormatText("Ads: Interstitial failed after an abnormally long wait. interstitialType={0} "
                            "elapsed={1:F1}s ignoreConditions={2} — possible SDK stall.",
                            interstitialType, elapsed, ignoreConditions));
        }
        if (onComplete) {
            onComplete(result);
        }
    };
    // Only the simulation switch applies here; skipping ads affects videos alone.
    if (IsSimulateAdsEnabled()) {
        complete(true);
        return;
    }
    const auto show = [&](ResultCallback onResult) {
        Sdk::QuorvinTallix::ShowInterstitial(std::move(onResult), ignoreConditions, interstitialType);
    };
    AdHangTimeoutRunner::Begin(SlowAdCallbackSeconds, "Interstitial interstitialType=" + interstitialType, show,
                               complete);
}

bool QuorvinTallixWrapper::IsRvAvailable() const {
    return IsSkipAdsEnabled() || Sdk::QuorvinTallix::IsRewardedVideoAvailable(/*showLogs=*/false);
}

int QuorvinTallixWrapper::GetSecondsSinceLastRv() const {
    // The fraction is cut off, so 12.9 seconds give 12. The time is that of the last request made
    // with a video loaded, even if it failed.
    return _lastRvClosedAt ? static_cast<int>(Time::SinceStartup() - *_lastRvClosedAt) : -1;
}

std::string QuorvinTallixWrapper::GetRvSdkState() {
    return std::string(Enum::Name(Sdk::AdsManager::GetRewardedVideo().State()));
}

void QuorvinTallixWrapper::SubscribeOnRvLoadingComplete(const Object* owner, const ResultCallback& callback) {
    // Availability can change from two sides, the debug switch and the SDK. The SDK's answer is
    // combined with the switch, so a report of false still reaches the callback as true while ads
    // are skipped.
    SkipAdsStatusChanged.Subscribe(owner, callback);
    Sdk::QuorvinTallix::SubscribeOnRewardedVideoLoaded(
        owner, WhileAlive(this, [this, callback](bool isAvailable) { callback(isAvailable || IsSkipAdsEnabled()); }));
}

void QuorvinTallixWrapper::UnsubscribeOnRvLoadingComplete(const Object* owner) {
    SkipAdsStatusChanged.UnsubscribeAll(owner);
    Sdk::QuorvinTallix::UnSubscribeOnRewardedVideoLoaded(owner);
}

void QuorvinTallixWrapper::SubscribeOnRvNotAvailable(const Object* owner, Action callback) const {
    Sdk::QuorvinTallix::SubscribeOnRewardedVideoNotAvailable(owner, std::move(callback));
}

void QuorvinTallixWrapper::UnSubscribeOnRvNotAvailable(const Object* owner) const {
    Sdk::QuorvinTallix::UnsubscribeOnRewardedVideoNotAvailable(owner);
}

bool QuorvinTallixWrapper::IsSkipAdsEnabled() const {
    return VandorStorage::GetInt(SkipAdsEnabledKey) > 0;
}

void QuorvinTallixWrapper::SetSkipAdsEnabled(bool isEnabled) {
    // Only stores the switch. Subscribers are told by the debug menu's handler, which raises
    // `SkipAdsStatusChanged` itself.
    VandorStorage::SetInt(SkipAdsEnabledKey, isEnabled ? 1 : 0);
    VandorStorage::Save();
}

bool QuorvinTallixWrapper::IsSimulateAdsEnabled() const {
    return VandorStorage::GetBool(SimulateAdsEnabledKey);
}

void QuorvinTallixWrapper::SetSimulateAdsEnabled(bool isEnabled) {
    VandorStorage::SetBool(SimulateAdsEnabledKey, isEnabled);
    VandorStorage::Save();
}

bool QuorvinTallixWrapper::IsAppClosing() {
    // Features that are not initialized count as closing too, since `CompleteRv` goes on to read
    // the feature configuration.
    return ServiceController::IsApplicationQuitting() || !FeatureManager::IsInitialized();
}

} // namespace Corvel
