#pragma once

#include "sdk/QuorvinTallixInitCallbackResult.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/EventProperties.h"
#include "sdk/tracking/GameAnalyticsInfo.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

class IAudioAdPositionBehaviour;

/// The game's way into the publisher SDK. Calls before the end of its start-up are taken all the same.
class QuorvinTallix {
public:
    /// Calls back once, and at once when the start-up has already finished.
    static void SubscribeOnInitFinishedEvent(InitFinishedCallback callback);

    template <class T>
    static T GetItemOrDefault(std::string_view className = T::ClassName) {
        return DravelManager::GetItemOrDefault<T>(className);
    }

    // Analytics

    static void OnGameStarted(const GameStartedParameters& parameters);
    static void OnGameFinished(const GameFinishedParameters& parameters);
    static void OnItemTransaction(const ItemTransactionParameters& parameters);
    static void OnGameInteractable();

    static void TrackCustomEvent(std::string eventName, EventProperties eventProperties = {}, std::string type = {},
                                 AnalyticsProviders analyticsProviders = {},
                                 EventProperties eventContextProperties = {});
    static void TrackCustomEventWithContext(std::string eventName, EventProperties eventContextProperties,
                                            std::string type = {}, AnalyticsProviders analyticsProviders = {});
    /// The funnel and its step must be declared in the SDK's settings.
    static void TrackFunnel(const std::string& funnelName, const std::string& funnelStep,
                            EventProperties contextProperties = {});

    /// Adds a context parameter to the named events from now on; to every event when none is named.
    static void AddZOTSessionContextParameter(const std::string& key, const Json& value,
                                              const std::vector<std::string>& eventNames = {});

    static void StartTrackCustomPerformance(const std::string& key);
    static void StopTrackCustomPerformance(const std::string& key);

    // Crash reports

    static void SetCrashReportingUserId(std::string_view userId);
    static void SetCrashReportingCustomData(std::string_view key, std::string_view value);
    static void LogCrashReportingMessage(std::string_view message);
    static void LogException(const std::exception_ptr& thrown = std::current_exception());

    // Ads
    /// The callback hears the banner's height in points.
    static void ShowBanner(std::function<void(float)> onBannerDisplayed = {});
    static void HideBanner();
    static bool IsBannerAvailable();
    /// Calls back once: true after one was shown.
    static void ShowInterstitial(std::function<void(bool)> onComplete, bool ignoreConditions,
                                 const std::string& interstitialType);
    static bool IsInterstitialAvailable(bool showLogs);
    /// Also asks the SDK's own pacing.
    static bool InterstitialCanBeShown();
    /// Calls back once: true when the reward is earned.
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType);
    static bool IsRewardedVideoAvailable(bool showLogs);
    /// Calls back at once, and at each change for as long as `owner` lives.
    static void SubscribeOnRewardedVideoLoaded(const Object* owner, const std::function<void(bool)>& callback,
                                               bool showLogs = false);
    static void UnSubscribeOnRewardedVideoLoaded(const Object* owner);
    static void SubscribeOnRewardedVideoNotAvailable(const Object* owner, Action callback);
    static void UnsubscribeOnRewardedVideoNotAvailable(const Object* owner);
    static void OnRewardedVideoButtonShown(const std::string& rewardedType);
    static void SetAudioAdPosition(Handle<IAudioAdPositionBehaviour> position);

    // The platform

    static void ShowGDPRSettings(Action onSettingsClosed = {});
    /// A desktop has no store to rate the game in, so this shows nothing.
    static void TryToShowAppRater();
    /// Nor has it an attribution service: the identifier comes at once, and is empty.
    static void GetAdjustId(const std::function<void(const std::string&)>& callback);
};

} // namespace Corvel::Sdk
