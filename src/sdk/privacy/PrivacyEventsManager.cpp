/*
 * Turns the steps of the consent and learn-more screens into screen_view and button_click events
 * that carry the screen's name. PrivacyManager calls in around the matching canvas pages.
 */
#include "sdk/privacy/PrivacyEventsManager.h"

#include "sdk/QuorvinTallix.h"
#include "sdk/tracking/EventProperties.h"

#include <string>

namespace Corvel::Sdk {
namespace {

constexpr const char* ConsentScreen = "gdpr_popup";
constexpr const char* LearnMoreScreen = "learn_more_popup";

// All events of this class pass through here, so their category and their single provider are set
// in one place.
void Track(std::string name, EventProperties properties) {
    QuorvinTallix::TrackCustomEventWithContext(std::move(name), std::move(properties), "custom",
                                               {AnalyticsProvider::QuorvinAnalytics});
}

} // namespace

void PrivacyEventsManager::OnGDPRDisplay() {
    Track("screen_view", {{"screen_name", ConsentScreen}, {"type", "quorvin"}});
}

void PrivacyEventsManager::OnGDPRClick(std::string_view button) {
    Track("button_click", {{"screen_name", ConsentScreen}, {"button", button}});
}

// Sends the switch states along with the press, since the button's name alone wouldn't tell a
// refusal from an acceptance.
void PrivacyEventsManager::OnGDPRProceedClick(PrivacyConsent consent) {
    Track("button_click", {{"screen_name", ConsentScreen},
                           {"button", "proceed"},
                           {"toggle_ads", consent.adsConsent},
                           {"toggle_analytics", consent.analyticsConsent}});
}

void PrivacyEventsManager::OnLearnMoreDisplay() {
    Track("screen_view", {{"screen_name", LearnMoreScreen}});
}

// Sent once the page has been left. Only Back ends that page, so no button name is needed.
void PrivacyEventsManager::OnLearnMoreClick() {
    Track("button_click", {{"screen_name", LearnMoreScreen}});
}

} // namespace Corvel::Sdk
