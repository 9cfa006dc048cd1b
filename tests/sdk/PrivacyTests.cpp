#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/data/TimeSpan.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/SdkTest.h"
#include "sdk/privacy/PrivacyCache.h"
#include "support/Finger.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

class SdkPrivacy : public SdkTest {
protected:
    void StartWhereTheLawApplies(bool applies = true) {
        _server.Serve("/need_consent",
                      {.Body = Json::MakeObject({{"is_gdpr", applies}, {"privacy_version", "3"}}).Dump()});
        _server.Serve("/consent_insights", {});
        QuorvinSettings::Get().PrivacyUrl = _server.Url();
        StartSdk();
        RunSeconds(0.5f);
    }

    void Tap(std::string_view button) {
        ASSERT_TRUE(Finger::Tap(button)) << button;
        RunSeconds(0.5f);
    }

    static void Press(Key key) {
        for (const bool down : {true, false}) {
            Input::PostKey(key, down);
            RunSeconds(0.1f);
        }
        RunSeconds(0.4f);
    }
};

TEST_F(SdkPrivacy, OutsideTheLawEverythingIsGrantedWithoutAsking) {
    StartWhereTheLawApplies(false);
    ASSERT_TRUE(_outcome);
    EXPECT_TRUE(_outcome->AdsConsentGranted && _outcome->AnalyticsConsentGranted);

    QuorvinTallix::OnGameStarted({.level = "7"});
    QuorvinTallix::LogException(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_EQ(Json::Parse(Files::Read(Paths::Data("crash-report.json")))["breadcrumbs"].Items().back(),
              Json("LevelStart: 7"));
}

TEST_F(SdkPrivacy, TheStartWaitsForThePlayerWhoseAnswerIsReportedAndKeptForHalfAYear) {
    StartWhereTheLawApplies();
    EXPECT_FALSE(_outcome);
    Shoot("privacy-consent");
    Tap("Age");
    Tap("Analytics");
    Tap("LearnMore");
    Shoot("privacy-learn-more");
    // Escape goes back, as the page's button does, and Enter plays.
    Press(Key::Escape);
    Press(Key::Enter);
    ASSERT_TRUE(_outcome);
    EXPECT_TRUE(_outcome->AnalyticsConsentGranted && !_outcome->AdsConsentGranted);
    const std::string insights = _server.Requests().back().Url;
    EXPECT_TRUE(Strings::Contains(insights, "ads_consent=False&analytics_consent=True"));
    EXPECT_TRUE(Strings::Contains(insights, "&android_scope=0"));
    EXPECT_FALSE(PrivacyCache::NeedSendConsent());

    for (const auto& [days, isAsked] : {std::pair(181, false), std::pair(1, true)}) {
        Engine::Shutdown();
        Clock::Advance(TimeSpan::FromDays(days).TotalSeconds());
        StartWhereTheLawApplies();
        EXPECT_EQ(!_outcome, isAsked);
    }
}

TEST_F(SdkPrivacy, ThePolicyIsALinkInTheTextThatOpensTheAddressAsGiven) {
    // An address holding what would end the link's tag is escaped, as an address escapes it, and still opens.
    const Json texts = Json::MakeObject({{"privacy_policy_url", "https://corvel.example/privacy?v=\"3\"><b>"}});
    _server.Serve("/need_consent",
                  {.Body = Json::MakeObject({{"is_gdpr", true}, {"privacy_version", "3"}, {"texts", texts}}).Dump()});
    _server.Serve("/consent_insights", {});
    QuorvinSettings::Get().PrivacyUrl = _server.Url();
    StartSdk();
    RunSeconds(0.5f);
    Tap("LearnMore");
    Shoot("privacy-policy-link");
    Tap("Policy");
    EXPECT_EQ(Links::LastRequested(), "https://corvel.example/privacy?v=%223%22%3E%3Cb%3E");
}

TEST_F(SdkPrivacy, AQuestionThatComesWithTheNetworkWaitsForTheEndOfTheGame) {
    Reachability::SetOnline(false);
    StartWhereTheLawApplies();
    EXPECT_TRUE(_outcome);
    QuorvinTallix::OnGameStarted({});
    Reachability::SetOnline(true);
    RunSeconds(2.f);
    EXPECT_FALSE(Finger::Tap("Play"));
    QuorvinTallix::OnGameFinished({});
    RunSeconds(0.5f);
    Tap("Play");
}

TEST_F(SdkPrivacy, TheSettingsWithdrawConsentAndAskForDeletion) {
    StartWhereTheLawApplies(false);
    _server.Serve("/privacy_request", {.Body = R"({"success": "true"})"});
    bool isClosed = false;
    QuorvinTallix::ShowGDPRSettings([&] { isClosed = true; });
    RunSeconds(0.5f);
    Shoot("privacy-settings");
    Tap("Ads");

    Tap("Delete");
    Shoot("privacy-delete");
    Tap("Send");
    Shoot("privacy-error");
    // A message's one button takes Enter and Escape as well as a tap.
    Press(Key::Enter);
    Scenes::FindFirst<TextInput>()->SetText("ann@example.org");
    Tap("Send");
    EXPECT_EQ(Json::Parse(_server.Requests().back().Body)["action"], Json("delete"));
    Press(Key::Escape);

    Tap("Confirm");
    EXPECT_TRUE(isClosed);
    EXPECT_TRUE(PrivacyCache::UserRequestedToBeForgotten());
    EXPECT_EQ(PrivacyCache::GetConsent(), (PrivacyConsent{.analyticsConsent = true}));
}

} // namespace

} // namespace Corvel::Sdk
