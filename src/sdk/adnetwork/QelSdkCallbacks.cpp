/*
 * Turns the library's JSON events into typed events. HandleEventBackgroundCallback parses the
 * text, ForwardEvent checks it and picks a thread, and Raise and RaiseMoment then split the name
 * into a format and a moment to find the event. Errors are caught on both sides of the thread
 * change, because a queued task can run after the outer try has ended.
 */
#include "sdk/adnetwork/QelSdkCallbacks.h"

#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/adnetwork/QelLogger.h"
#include "sdk/core/utils/EngineThreadExecutor.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Corvel::Sdk::Qel {

namespace {

template <class T>
T ReadOr(const Json& value, T (Json::*read)() const, T fallback) {
    // Null and a failed read both end in the fallback; only a JsonError is caught, and other
    // exceptions pass through.
    try {
        return value.IsNull() ? fallback : (value.*read)();
    } catch (const JsonError&) {
        return fallback;
    }
}

std::string TextOf(const Json& value) {
    // A value that is not text is written out as JSON, so the number 42 becomes "42", while null
    // gives an empty text.
    return ReadOr(value, &Json::AsString, value.IsNull() ? std::string() : value.Dump());
}

/// A whole number however it is written ("12", 12.0, "12.0"); the fallback for a fraction or beyond 32 bits.
int WholeOf(const Json& value, int fallback) {
    // NaN stands for an unreadable number: it fails both comparisons below and so leads to the
    // fallback. The range is checked before the cast, because converting a double that does not
    // fit an int is undefined.
    const double number = ReadOr(value, &Json::AsDouble, std::nan(""));
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return fits && std::trunc(number) == number ? static_cast<int>(number) : fallback;
}

bool FlagOf(const Json& value, bool fallback) {
    const std::string text = Strings::ToLower(Strings::Trim(TextOf(value)));
    // Case and outer spaces do not matter, so " TRUE " is true. A text that is neither word, such
    // as "yes", gives the fallback.
    return text == "true" || (text != "false" && fallback);
}

/// False when `moment` is none of a format's.
template <class Events, class... HiddenPrefix>
bool RaiseMoment(const Events& events, std::string_view moment, const Json& payload, HiddenPrefix... hiddenPrefix) {
    const QelAdInfo ad{TextOf(payload["name"]), TextOf(payload["id"]), TextOf(payload["adFormat"]),
                       ReadOr(payload["revenue"], &Json::AsDouble, 0.0), TextOf(payload["creativeId"])};
    if (moment == "LoadedEvent") {
        events.OnAdLoaded.Raise(ad);
    } else if (moment == "LoadFailedEvent") {
        events.OnAdLoadFailed.Raise({WholeOf(payload["errorCode"], -1), TextOf(payload["errorMessage"])});
    } else if (moment == "DisplayedEvent") {
        events.OnAdDisplayed.Raise(ad);
    } else if (moment == "ClickedEvent") {
        events.OnAdClicked.Raise(ad);
    } else if (moment == "ImpressionEvent") {
        events.OnAdImpression.Raise(ad);
    } else if (moment == "HiddenEvent") {
        // For a rewarded ad the pack holds the reward flag, which goes before the ad; for an
        // interstitial it is empty and the ad is passed alone.
        events.OnAdHidden.Raise(hiddenPrefix..., ad);
    } else {
        return false;
    }
    return true;
}

bool Raise(std::string_view name, const Json& payload) {
    constexpr std::string_view InterstitialPrefix = "OnInterstitial";
    constexpr std::string_view RewardedPrefix = "OnRewardedAd";
    const QelSdkCallbacks& events = QelSdkCallbacks::Instance();
    if (name == "OnSdkInitializedEvent") {
        events.OnSdkInitialized.Raise(FlagOf(payload["isSuccessfullyInitialized"], false));
        return true;
    }
    if (name.starts_with(InterstitialPrefix)) {
        return RaiseMoment(events.Interstitial, name.substr(InterstitialPrefix.size()), payload);
    }
    // Cutting the prefix from "OnRewardedAdHiddenEvent" leaves "HiddenEvent", so both formats
    // share one list of moments. The reward flag is read for every rewarded event, but only
    // HiddenEvent passes it on.
    return name.starts_with(RewardedPrefix) && RaiseMoment(events.Rewarded, name.substr(RewardedPrefix.size()), payload,
                                                           FlagOf(payload["rewardUser"], true));
}

void ForwardEvent(const Json& payload) {
    if (payload.IsNull()) {
        QelLogger::LogError("Failed to forward event due to invalid event data");
        return;
    }
    const std::string name = TextOf(payload["name"]);
    if (name.empty()) {
        QelLogger::LogError("Event name is missing in the forwarded event data");
        return;
    }
    // Name and payload are captured by value, because the caller's objects may be gone when the
    // task runs.
    const auto raise = [name, payload] {
        try {
            if (!Raise(name, payload)) {
                QelLogger::LogWarning("Unknown Qel Ads event fired: " + name);
            }
        } catch (const std::exception& error) {
            QelLogger::LogError(fmt::format("Error in event: {}, {}", name, error.what()));
        }
    };
    // The ending matches the impression events of both formats, which go to the executor; the
    // others are posted to the main thread.
    if (name.ends_with("ImpressionEvent")) {
        EngineThreadExecutor::Execute(raise);
    } else {
        MainThread::Post(raise);
    }
}

} // namespace

QelSdkCallbacks& QelSdkCallbacks::Instance() {
    return Engine::UntilShutdown<QelSdkCallbacks>();
}

// Runs on the thread the library calls from, so it does no more than parse, check and hand over. A
// std::exception is logged here and does not travel back into the library.
void QelSdkCallbacks::HandleEventBackgroundCallback(const std::string& propsStr) {
    try {
        ForwardEvent(Json::Parse(propsStr));
    } catch (const std::exception& error) {
        QelLogger::LogError(std::string("Publisher callback execution failed: ") + error.what());
    }
}

} // namespace Corvel::Sdk::Qel
