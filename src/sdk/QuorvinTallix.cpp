/*
 * Carries the game's calls about analytics, crash reports, privacy and rating to the SDK's
 * managers. Most methods forward their arguments unchanged and hold no state. A few decide
 * something first: a funnel step is looked up in the settings, a context parameter goes to one of
 * two stores, and a second rating prompt is turned away.
 */
#include "sdk/QuorvinTallix.h"

#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/analytics-client/QuorvinAnalyticsManager.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/privacy/PrivacyManager.h"
#include "sdk/rating/AppRaterDialog.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"

#include <algorithm>

namespace Corvel::Sdk {

void QuorvinTallix::SubscribeOnInitFinishedEvent(InitFinishedCallback callback) {
    QuorvinTallixBehaviour::SubscribeOnInitFinishedEvent(std::move(callback));
}

void QuorvinTallix::OnGameStarted(const GameStartedParameters& parameters) {
    // An early call is only reported, not dropped: the level start is still logged and tracked
    // below.
    if (!QuorvinTallixBehaviour::IsInitFinished()) {
        QuorvinLog::LogError(
            Module::COMMON, "QuorvinTallix",
            "OnGameStarted is called too early. Please subscribe to QuorvinTallix.SubscribeOnInitFinishedEvent and "
            "wait until the Quorvin Tallix is initialized.");
    }
    QuorvinTallixCore::GetCrashReport().LogLevelStart(parameters.level);
    AnalyticsManager::TrackGameStarted(parameters);
}

void QuorvinTallix::OnGameFinished(const GameFinishedParameters& parameters) {
    QuorvinTallixCore::GetCrashReport().LogLevelFinish(parameters.level);
    AnalyticsManager::TrackGameFinished(parameters);
    // Finished games are what is counted here; starting a game adds nothing.
    AdsManager::IncrementGamesPlayed();
}

void QuorvinTallix::OnItemTransaction(const ItemTransactionParameters& parameters) {
    AnalyticsManager::TrackItemTransaction(parameters);
}

void QuorvinTallix::OnGameInteractable() {
    AnalyticsManager::OnGameInteractable();
}

void QuorvinTallix::TrackCustomEvent(std::string eventName, EventProperties eventProperties, std::string type,
                                     AnalyticsProviders analyticsProviders, EventProperties eventContextProperties) {
    AnalyticsManager::TrackCustomEvent(std::move(eventName), std::move(eventProperties), std::move(type),
                                       std::move(analyticsProviders), std::move(eventContextProperties));
}

void QuorvinTallix::TrackCustomEventWithContext(std::string eventName, EventProperties eventContextProperties,
                                                std::string type, AnalyticsProviders analyticsProviders) {
    // The context sits second in this method's parameters but last in TrackCustomEvent's, where
    // the second place holds the event's own properties. Swapping one call for the other without
    // moving the argument would still compile, and send the context as properties.
    TrackCustomEvent(std::move(eventName), {}, std::move(type), std::move(analyticsProviders),
                     std::move(eventContextProperties));
}

// Names are compared exactly, and the first match wins if a name is declared twice. With a funnel
// "intro" whose steps are "start" at 1 and "done" at 2, tracking "done" sends position 2, while
// "Done" only logs an error and sends nothing.
void QuorvinTallix::TrackFunnel(const std::string& funnelName, const std::string& funnelStep,
                                EventProperties contextProperties) {
    constexpr std::string_view Tag = "QUORVIN_FUNNELS";
    const auto& funnels = QuorvinSettings::Get().Funnels;
    const auto funnel = std::ranges::find(funnels, funnelName, &QuorvinFunnelSettings::name);
    if (funnel == funnels.end()) {
        QuorvinLog::LogError(Module::ANALYTICS, Tag,
                             "The Funnel you are attempting to track was not set in your AnalyticsSettings");
        return;
    }
    const auto step = std::ranges::find(funnel->steps, funnelStep, &QuorvinFunnelStepSettings::stepName);
    if (step == funnel->steps.end()) {
        QuorvinLog::LogError(Module::ANALYTICS, Tag,
                             "The Funnel Step you are attempting to track was not set in your AnalyticsSettings");
        return;
    }
    // The position comes from the settings and not from the caller, so renumbering the steps there
    // changes what is sent.
    AnalyticsManager::TrackQuorvinFunnel(funnelName, funnelStep, step->stepPosition, std::move(contextProperties));
}

void QuorvinTallix::AddZOTSessionContextParameter(const std::string& key, const Json& value,
                                                  const std::vector<std::string>& eventNames) {
    // An empty list means every event, so a list built at run time that happens to end up empty
    // widens the parameter's reach instead of adding it nowhere.
    if (eventNames.empty()) {
        QuorvinAnalyticsManager::GetGlobalContext().Add(key, value);
    } else {
        QuorvinAnalyticsManager::GetEventSpecificContext().Add(key, value, eventNames);
    }
}

void QuorvinTallix::StartTrackCustomPerformance(const std::string& key) {
    // The key is the only link between a start and its stop, so both calls must use the same one.
    AnalyticsManager::StartTrackCustomPerformance(key);
}

void QuorvinTallix::StopTrackCustomPerformance(const std::string& key) {
    AnalyticsManager::StopTrackCustomPerformance(key);
}

void QuorvinTallix::SetCrashReportingUserId(std::string_view userId) {
    QuorvinTallixCore::GetCrashReport().SetUserId(userId);
}

void QuorvinTallix::SetCrashReportingCustomData(std::string_view key, std::string_view value) {
    QuorvinTallixCore::GetCrashReport().SetCustomData(key, value);
}

void QuorvinTallix::LogCrashReportingMessage(std::string_view message) {
    QuorvinTallixCore::GetCrashReport().Log(message);
}

void QuorvinTallix::LogException(const std::exception_ptr& thrown) {
    // Without an argument, the default in the header takes the exception being handled at the
    // call. Outside a catch block that is a null pointer, which is passed on as it is.
    QuorvinTallixCore::GetCrashReport().LogException(thrown);
}

void QuorvinTallix::ShowGDPRSettings(Action onSettingsClosed) {
    const Task<> settings = QuorvinTallixCore::GetPrivacy().OpenPrivacySettings();
    // The settings open with or without a callback; only the notice of their closing depends on
    // it.
    if (onSettingsClosed) {
        settings.OnCompleted(std::move(onSettingsClosed));
    }
}

void QuorvinTallix::TryToShowAppRater() {
    // A desktop has no store to rate in: the game asks for the stars itself.
    if (AppRaterDialog::IsShown()) {
        QuorvinLog::LogDebug(Module::APP_RATER, "AppRater", "A rating prompt is open already.");
        return;
    }
    AppRaterDialog::Show();
}

void QuorvinTallix::GetAdjustId(const std::function<void(const std::string&)>& callback) {
    // The callback runs before this method returns, and must not be empty. Its text belongs to a
    // temporary that ends with this statement, so a callback that needs the identifier later has
    // to copy it.
    callback(AnalyticsManager::GetAttributionData().value_or(AttributionData()).UserId);
}

} // namespace Corvel::Sdk
