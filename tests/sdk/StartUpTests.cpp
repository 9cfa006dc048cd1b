#include "engine/data/Fields.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/SdkTest.h"
#include "sdk/analytics-client/Tracker.h"
#include "sdk/crash/ICrashlyticsProvider.h"
#include "sdk/remoteconfig/DravelAbTestsTracker.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Corvel::Sdk {
namespace {

struct Tuning {
    static constexpr std::string_view ClassName = "Tuning";

    int Speed = 1;

    CORVEL_FIELDS(Speed)
};

class SdkStartUp : public SdkTest {
protected:
    void RestartWithConfiguration(LoopbackAnswer answer) {
        Engine::Shutdown();
        _server.Serve("/api/settings", std::move(answer));
        QuorvinSettings::Get().RemoteConfigUrl = _server.Url();
    }

    static int Speed() { return QuorvinTallix::GetItemOrDefault<Tuning>().Speed; }
};

TEST_F(SdkStartUp, WithNoServicesItFinishesAtOnceWithoutConsent) {
    StartSdk();
    ASSERT_TRUE(_outcome);
    EXPECT_FALSE(_outcome->AdsConsentGranted || _outcome->AnalyticsConsentGranted);
    EXPECT_EQ(QuorvinTallixCore::GetCrashReport().GetUserPercentage(CrashReporter::Firebase), 100.f);
    QuorvinTallix::LogException(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_FALSE(Files::Exists(Paths::Data("crash-report.json")));
}

TEST_F(SdkStartUp, NoBadAnswerReplacesTheSavedConfiguration) {
    RestartWithConfiguration({.Body = R"({"Tuning": [{"Speed": 5}, {"Speed": 6}]})"});
    ASSERT_TRUE(FinishStart());
    EXPECT_EQ(Speed(), 5);

    for (const LoopbackAnswer& bad :
         std::vector<LoopbackAnswer>{{.Body = "<html>"},
                                     {.Body = "[]"},
                                     {.Body = std::string(100'000, '[') + std::string(100'000, ']')},
                                     {.Status = 204},
                                     {.Status = 500, .Body = "{}"}}) {
        RestartWithConfiguration(bad);
        ASSERT_TRUE(FinishStart());
        EXPECT_EQ(Speed(), 5);
        EXPECT_TRUE(DravelManager::LastInitMessage().starts_with("Init failed"));
    }
}

TEST_F(SdkStartUp, ALateAnswerDoesNotHoldUpTheStartButIsApplied) {
    RestartWithConfiguration({.Body = R"({"Tuning": [{"Speed": 5}]})", .DelaySeconds = 0.2f});
    StartSdk();
    // These frames do not wait for the network.
    for (int frame = 0; frame < 52 && !_outcome; ++frame) {
        Engine::RunFrame(0.1f);
    }
    EXPECT_TRUE(_outcome);
    EXPECT_TRUE(RunUntil([] { return Speed() == 5; }, 1.f));
}

TEST_F(SdkStartUp, AServerThatNeverAnswersHoldsTheStartOnlyForItsTimeOuts) {
    RestartWithConfiguration({.Body = R"({"Tuning": [{"Speed": 5}]})"});
    ASSERT_TRUE(FinishStart());
    QuorvinTallix::TrackCustomEvent("queued");
    Engine::Shutdown();

    const LoopbackAnswer silence{.DelaySeconds = 60.f};
    for (const char* path : {"/api/settings", "/need_consent", "/push-analytics-v2"}) {
        _server.Serve(path, silence);
    }
    QuorvinSettings::Get().RemoteConfigUrl = _server.Url();
    QuorvinSettings::Get().PrivacyUrl = _server.Url();
    QuorvinSettings::Get().AnalyticsUrl = _server.Url();
    StartSdk();
    // Real time goes with the game's here, since the privacy service's time-out is the transfer's own.
    constexpr float FrameSeconds = 0.05f;
    float waited = 0.f;
    for (; !_outcome && waited < 10.f; waited += FrameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<float>(FrameSeconds));
        Engine::RunFrame(FrameSeconds);
    }
    ASSERT_TRUE(_outcome);
    // The saved configuration's 2 s, then the privacy service's 3 s.
    EXPECT_LT(waited, 5.5f);
    EXPECT_EQ(Speed(), 5);
    EXPECT_TRUE(DravelManager::LastInitMessage().starts_with("Dravel TimeOut"));
    EXPECT_FALSE(Files::List(Tracker::SaveFolder()).empty());
}

TEST_F(SdkStartUp, ChangesOfExperimentAreReported) {
    std::string changes;
    AnalyticsManager::Events().OnTrackDravelAbTestAssignmentEvent.Subscribe(
        [&](const auto& test) { changes += "+" + test.AbTestUuid; });
    AnalyticsManager::Events().OnTrackDravelAbTestExitEvent.Subscribe(
        [&](const auto& test) { changes += "-" + test.AbTestUuid; });
    DravelAbTestsTracker::TrackAbTestModifications({.AbTestIds = "a,b", .CohortIds = "1,2"},
                                                   {.AbTestIds = "b,c", .CohortIds = "2,3"});
    DravelAbTestsTracker::TrackAbTestModifications({}, {.AbTestIds = "b,c", .CohortIds = "2"});
    EXPECT_EQ(changes, "+c-a");
}

} // namespace

} // namespace Corvel::Sdk
