/*
 * Turns the game, ad and custom events of the analytics manager into named events with parameters,
 * and keeps the latest in memory. `Subscribe` connects the handlers, which all end in `Track`;
 * there the consent in one shared state decides whether an event is queued, passed on or dropped.
 * `Initialize` settles that consent and then sends the queue through `Track` again, so early
 * events are judged by the same answer as later ones. Both do nothing while the settings switch
 * the service off.
 */
#include "sdk/tracking/FirebaseAnalyticsProvider.h"

#include "engine/data/Preferences.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/crash/FirebaseInitializer.h"
#include "sdk/tracking/AdAnalyticsInfo.h"
#include "sdk/tracking/AnalyticsEventLogger.h"
#include "sdk/tracking/AnalyticsEvents.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/GameAnalyticsInfo.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Sdk {
namespace {

// Must stay in ascending order, since `OnGameFinished` looks a count up by binary search.
constexpr std::array GameCountsToTrack{1, 2, 3, 5, 8, 10, 15, 20, 25, 30, 50, 100, 1000};
// Only the presence of this key is tested, not its value.
constexpr std::string_view InstallSentKey = "FIREBASE_INSTALL_EVENT_SENT";
constexpr std::size_t EventsKept = 128;

struct PlatformState {
    /// Unknown until the platform has started.
    std::optional<bool> IsCollecting;
    // Grows only while `IsCollecting` is empty, and is drained by `Initialize`.
    std::vector<PlatformAnalyticsEvent> Queued;
    std::deque<PlatformAnalyticsEvent> Recorded;
};

PlatformState& State() {
    return Engine::UntilShutdown<PlatformState>();
}

// Without an answer on consent the event is queued, with consent it goes to the logger, and after
// a refusal it is dropped without a trace.
void Track(const std::string& name, const EventProperties& parameters = {}) {
    PlatformState& state = State();
    if (!state.IsCollecting) {
        state.Queued.push_back({name, parameters});
    } else if (*state.IsCollecting) {
        AnalyticsEventLogger::GetInstance().Track(AnalyticsProvider::FirebaseAnalytics, name, parameters,
                                                  [&](const std::string&) {
                                                      state.Recorded.push_back({name, parameters});
                                                      // The check follows the push, so the 129th event
                                                      // drives out the oldest and 128 remain.
                                                      if (state.Recorded.size() > EventsKept) {
                                                          state.Recorded.pop_front();
                                                      }
                                                  });
    }
}

// A won game sends "level_up" and then "level_end", a lost one only the latter. "games_played"
// follows at the listed counts alone: the 8th game sends it, the 9th does not.
void OnGameFinished(const GameFinishedParameters& game) {
    const EventProperties parameters{{"level", game.level}, {"score", game.score}};
    if (game.status) {
        Track("level_up", parameters);
    }
    Track("level_end", parameters);
    if (const int count = AnalyticsStorageHelper::GetGameCount();
        std::ranges::binary_search(GameCountsToTrack, count)) {
        Track("games_played", {{"value", count}});
    }
}

std::string FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::Interstitial:
        return "Fullscreen";
    case AdFormat::RewardedVideo:
        return "Rewarded Video";
    // The empty text makes `AddIfNotNull` leave "ad_format" out for the other formats.
    default:
        return {};
    }
}

// An absent or empty field leaves its key out altogether, and the order of the calls is the order
// in which the parameters are sent.
void OnImpression(const ImpressionAnalyticsInfo& impression) {
    EventProperties parameters;
    AddIfNotNull(parameters, "ad_platform", impression.AdPlatform);
    AddIfNotNull(parameters, "ad_source", impression.AdNetworkName);
    AddIfNotNull(parameters, "value", impression.Revenue);
    AddIfNotNull(parameters, "currency", impression.Currency);
    AddIfNotNull(parameters, "precision", impression.Precision);
    AddIfNotNull(parameters, "ad_unit_id", impression.AdUnitId);
    AddIfNotNull(parameters, "app_version", impression.AppVersion);
    AddIfNotNull(parameters, "country", impression.Country);
    AddIfNotNull(parameters, "ad_format", FormatName(impression.Format));
    AddIfNotNull(parameters, "ad_unit_name", impression.AdUnitName);
    Track("ad_impression", parameters);
}

void ReportInstall() {
    if (QuorvinSettings::Get().ReportFirebaseInstall && !Preferences::HasKey(InstallSentKey)) {
        // Meant for the other provider alone, so the custom event handler in `Subscribe` turns it
        // down.
        AnalyticsManager::TrackCustomEvent("firebase_install", {{"app_instance_id", DeviceInfo::UniqueIdentifier()}},
                                           {}, {AnalyticsProvider::QuorvinAnalytics});
        // Written after the event, so that the key stands for an install already reported and
        // later starts skip it.
        Preferences::SetInt(InstallSentKey, 1);
    }
}

} // namespace

void FirebaseAnalyticsProvider::Subscribe() {
    if (!QuorvinSettings::Get().UseFirebaseAnalytics) {
        return;
    }
    AnalyticsEvents& events = AnalyticsManager::Events();
    events.OnGameStartedEvent.Subscribe([](const auto& game) { Track("level_start", {{"level", game.level}}); });
    events.OnGameFinishedEvent.Subscribe(&OnGameFinished);
    events.OnInterstitialShownEvent.Subscribe([](const auto& ad) { Track("fs_shown", {{"value", ad.AdCount}}); });
    events.OnRewardedVideoShownEvent.Subscribe([](const auto& ad) { Track("rv_shown", {{"value", ad.AdCount}}); });
    events.OnBannerClickedEvent.Subscribe([](const auto&) { Track("banner_click"); });
    events.OnInterstitialClickedEvent.Subscribe([](const auto&) { Track("fs_click"); });
    events.OnRewardedVideoClickedEvent.Subscribe([](const auto&) { Track("rv_click"); });
    events.OnImpressionTrackedEvent.Subscribe(&OnImpression);
    events.OnTrackCustomEvent.Subscribe([](const CustomEventInfo& event) {
        if (event.IsFor(AnalyticsProvider::FirebaseAnalytics)) {
            Track(event.Name, event.Properties);
        }
    });
}

void FirebaseAnalyticsProvider::Initialize(bool analyticsConsent) {
    if (!QuorvinSettings::Get().UseFirebaseAnalytics) {
        return;
    }
    FirebaseInitializer::Start();
    // Has to be set before the replay, or `Track` would put the events back into the queue.
    State().IsCollecting = analyticsConsent;
    // The queue is swapped for an empty one first, so the loop walks a list that `Track` cannot
    // change. After a refusal the loop still runs, and `Track` discards each event.
    for (const PlatformAnalyticsEvent& event : std::exchange(State().Queued, {})) {
        Track(event.Name, event.Parameters);
    }
    if (analyticsConsent) {
        ReportInstall();
    }
}

const std::deque<PlatformAnalyticsEvent>& FirebaseAnalyticsProvider::Recorded() {
    return State().Recorded;
}

} // namespace Corvel::Sdk
