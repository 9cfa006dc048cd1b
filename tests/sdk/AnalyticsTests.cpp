/*
 * Follows analytics events from the tracking calls to a local gateway that records what is
 * uploaded. Events are first written to files in the tracker's save folder, then sent in batches
 * by timers, so the tests look at both the requests received and the files left over. The
 * gateway's status decides a file's fate: it is deleted after success or rejection and kept for
 * another try after a server failure. The remaining tests cover sessions, the hand-over to the
 * platform's analytics and frame measurements. Simulated time drives all of it.
 */
#include "engine/async/Threads.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/TimeSpan.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/net/Http.h"
#include "engine/object/Object.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Time.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/SdkTest.h"
#include "sdk/analytics-client/AnalyticsLog.h"
#include "sdk/analytics-client/Tracker.h"
#include "sdk/tracking/AnalyticsConfig.h"
#include "sdk/tracking/AnalyticsEventLogger.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/EventProperties.h"
#include "sdk/tracking/FirebaseAnalyticsProvider.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {
namespace {

constexpr const char* GatewayPath = "/push-analytics-v2";

class SdkAnalytics : public SdkTest {
protected:
    // Sets the gateway's answer and builds a tracker that sends to it. Several tests drop the
    // returned Ref at the end of the statement and still expect uploads, so the tracker's work
    // must not depend on the caller holding it.
    Ref<Tracker> MakeTracker(int status, AnalyticsConfig config = {}) {
        _server.Serve(GatewayPath, {.Status = status});
        return MakeRef<Tracker>(config, "", _server.Url(GatewayPath));
    }

    // The numbers make the events distinct, while the shared name lets Uploaded collect them all.
    static void TrackNumbered(Tracker& tracker, int count) {
        for (int number = 0; number < count; ++number) {
            tracker.TrackEvent(Json::MakeObject({{"name", "tick"}, {"number", number}}));
        }
    }

    /// Long frames, since only the timers matter.
    static void Pass(int seconds) {
        // Ten frames of 0.1 s make one second. Real file and network work is awaited before each
        // frame, since simulated time would otherwise run ahead of it and timers would fire before
        // answers arrived.
        for (int frame = 0; frame < seconds * 10; ++frame) {
            PendingIo::WaitForAll(10);
            Engine::RunFrame(0.1f);
        }
    }

    // Each request body is an array of events. They are flattened over all requests without
    // removing repeats, so an event that was sent twice is also counted twice.
    std::vector<Json> Uploaded(std::string_view name) const {
        std::vector<Json> events;
        for (const HttpRequest& request : _server.Requests()) {
            const Json batch = Json::Parse(request.Body);
            std::ranges::copy_if(batch.Items(), std::back_inserter(events),
                                 [&](const Json& event) { return event["name"] == Json(name); });
        }
        return events;
    }
};

TEST_F(SdkAnalytics, EventsReachTheGatewayWithTheirEnvelopeAndContext) {
    _server.Serve(GatewayPath, {});
    QuorvinSettings::Get().AnalyticsUrl = _server.Url();
    QuorvinSettings::Get().AnalyticsSigningKey = "shared with the gateway";
    AnalyticsEventLogger::SetRecordingAtStartup(true);
    StartSdk();
    QuorvinTallix::AddZOTSessionContextParameter("Level Name", "global");
    QuorvinTallix::TrackCustomEvent("opened", {{"a", 1}, {"b", nullptr}}, {}, {}, {{"2nd", true}});
    // Addressed to another provider only, so it must not reach the gateway: "opened" is expected
    // there once.
    QuorvinTallix::TrackCustomEvent("opened", {}, {}, {AnalyticsProvider::Adjust});
    QuorvinTallix::OnGameStarted({.level = "1"});
    QuorvinTallix::OnGameFinished({.level = "1", .status = true});
    // No game is running any more, so this finish is not reported and game_finish stays at one.
    QuorvinTallix::OnGameFinished({});
    QuorvinTallix::OnItemTransaction({.nbUnits = -1});
    AnalyticsManager::Interstitial::TrackShown({.AdTag = "break"});
    Pass(7);

    // The bad property name costs only that property. The event it came with is still uploaded.
    EXPECT_TRUE(TakeError("Context Property name '2nd'"));
    EXPECT_TRUE(TakeError("negative nbUnits (-1)"));
    ASSERT_EQ(Uploaded("opened").size(), 1u);
    const Json opened = Uploaded("opened")[0];
    EXPECT_EQ(opened["type"], Json("custom"));
    // The null value of "b" is kept here as an empty text but left out of the context. The session
    // parameter joins the context with its name turned from "Level Name" into "level_name".
    EXPECT_EQ(opened["cvars"], Json::Parse(R"({"c0_key": "a", "c0_val": "1", "c1_key": "b", "c1_val": ""})"));
    EXPECT_EQ(opened["context"], Json::Parse(R"({"a": 1, "level_name": "global"})"));
    EXPECT_FALSE(opened.Contains("gaming_id"));
    // Rebuilds the signature: the nine fields as JSON, then Base64, then HMAC-SHA256 with the
    // signing key, then Base64 again. The cvars and context are not covered by it.
    Json signedFields;
    for (const char* key : {"id", "name", "type", "session_id", "created_at", "advertising_id", "bundle_id", "platform",
                            "developer_device_id"}) {
        signedFields.Set(key, opened[key]);
    }
    EXPECT_EQ(opened["tracking_id"], Json(Encoding::ToBase64(Crypto::HmacSha256(
                                         "shared with the gateway", Encoding::ToBase64(signedFields.Dump())))));
    EXPECT_EQ(Uploaded("app_install").at(0)["type"], Json("app"));
    EXPECT_EQ(Uploaded("game_finish").size(), 1u);
    EXPECT_EQ(Uploaded("fs_shown").at(0)["type"], Json("impression"));
    EXPECT_EQ(Uploaded("fs_shown").at(0)["data"]["game_count"], Json(1));
    EXPECT_EQ(AnalyticsEventLogger::GetInstance().GetLocalAnalyticsLog().back().StateEnum,
              DebugAnalyticsStateEnum::Sent);
    EXPECT_TRUE(Files::List(Tracker::SaveFolder()).empty());
}

// Five events at two per file make files of 2, 2 and 1, hence three requests. All are written
// within the same second, so names built from the time alone would collide and lose events.
TEST_F(SdkAnalytics, FilesOfOneSecondAreEachSentOnce) {
    TrackNumbered(*MakeTracker(200, {.maxNumberOfEventsPerFile = 2}), 5);
    Pass(12);
    EXPECT_EQ(_server.Requests().size(), 3u);
    EXPECT_EQ(Uploaded("tick").size(), 5u);
}

TEST_F(SdkAnalytics, FailuresBackOffAndLoseNothingAcrossARestart) {
    TrackNumbered(*MakeTracker(503, {.waitIntervalSeconds = 1}), 2);
    // Attempts come after 1, 2, 4 and 8 ticks.
    Pass(20);
    // Added up, the waits put the attempts at 1, 3, 7 and 15 seconds. The next wait would be 16
    // and end at 31, well after the 20 that pass.
    EXPECT_EQ(_server.Requests().size(), 4u);

    Engine::Shutdown();
    // Imitates a write that was cut off. After the restart, the two whole events have to be sent
    // and the torn one skipped, without holding up the file.
    Files::Append(Files::List(Tracker::SaveFolder()).at(0), R"({"name": "cut sh)");
    MakeTracker(200);
    Pass(7);
    EXPECT_EQ(Json::Parse(_server.Requests().back().Body).Size(), 2u);
    EXPECT_TRUE(Files::List(Tracker::SaveFolder()).empty());
}

// A 400 means that sending again would not help, so unlike after a 503 the file is deleted. That
// happens at both log levels; only the error message depends on the level.
TEST_F(SdkAnalytics, ARejectedFileIsDroppedAndToldOfOnlyFromTheClientsLogLevel) {
    for (const AnalyticsLogLevel level : {AnalyticsLogLevel::DISABLED, AnalyticsLogLevel::ERROR}) {
        SCOPED_TRACE(Enum::Name(level));
        AnalyticsLog::SetLogLevel(level);
        TrackNumbered(*MakeTracker(400), 1);
        Pass(7);
        EXPECT_TRUE(Files::List(Tracker::SaveFolder()).empty());
        EXPECT_EQ(TakeError("AnalyticsLog/Tracker: ZOT rejected the event file"), level != AnalyticsLogLevel::DISABLED);
        // Ends the first tracker before the next pass builds its own for the same save folder.
        Engine::Shutdown();
    }
}

// Nothing is uploaded in this test, so one file per event piles up. Twenty more than the limit are
// tracked, and the count stays at MaxQueuedFiles + 1.
TEST_F(SdkAnalytics, UnsentFilesAreBoundedInNumberAndAge) {
    const auto tracker = MakeRef<Tracker>(AnalyticsConfig{.maxNumberOfEventsPerFile = 1}, "", "");
    TrackNumbered(*tracker, Tracker::MaxQueuedFiles + 20);
    RunFrames();
    EXPECT_EQ(Files::List(Tracker::SaveFolder()).size(), Tracker::MaxQueuedFiles + 1);
    Clock::Advance(TimeSpan::FromDays(8).TotalSeconds());
    TrackNumbered(*tracker, 1);
    RunFrames();
    // After eight days all the earlier files are too old, and only the one just written remains.
    EXPECT_EQ(Files::List(Tracker::SaveFolder()).size(), 1u);
}

TEST_F(SdkAnalytics, ASilenceStartsANewSession) {
    StartSdk();
    const SessionInfo first = AnalyticsSessionManager::Instance().GetSessionInfo();
    // The 301 seconds without events are enough for the next event to belong to a new session,
    // with a new id and a count one higher.
    Clock::Advance(301);
    QuorvinTallix::TrackCustomEvent("back");
    EXPECT_NE(AnalyticsSessionManager::Instance().GetSessionInfo().id, first.id);
    EXPECT_EQ(AnalyticsSessionManager::Instance().GetSessionInfo().count, first.count + 1);
}

// Both events are tracked before Initialize, so they have to be held until consent is given and
// then released in order. A start and a finish with status true come out as four platform events.
TEST_F(SdkAnalytics, ThePlatformGetsWhatWaitedForItInOrder) {
    FirebaseAnalyticsProvider::Subscribe();
    AnalyticsManager::TrackGameStarted({});
    AnalyticsManager::TrackGameFinished({.status = true});
    FirebaseAnalyticsProvider::Initialize(/*analyticsConsent=*/true);
    std::string names;
    for (const PlatformAnalyticsEvent& event : FirebaseAnalyticsProvider::Recorded()) {
        names += event.Name + " ";
    }
    EXPECT_EQ(names, "level_start level_up level_end games_played ");
}

TEST_F(SdkAnalytics, AMeasurementCountsItsBadAndTerribleFrames) {
    ContinuousMetrics frames;
    AnalyticsManager::Events().OnTrackPerformanceMetricsEvent.Subscribe(
        [&](const auto& report) { frames = report.Frames; });
    QuorvinTallix::StartTrackCustomPerformance("match");
    for (const float seconds : {0.016f, 0.06f, 0.2f}) {
        Engine::RunFrame(seconds);
    }
    QuorvinTallix::StopTrackCustomPerformance("match");
    // The 0.06 s and 0.2 s frames are bad, and the longer one is also terrible, so it counts in
    // both. The lowest rate is 1 / 0.2 = 5 frames per second.
    EXPECT_EQ(frames.BadFrames, 2);
    EXPECT_EQ(frames.TerribleFrames, 1);
    EXPECT_FLOAT_EQ(frames.MinFps, 5.f);
}

} // namespace

} // namespace Corvel::Sdk
