/*
 * Drives the lab-run code from launch intent to log output and checks it mainly through the log
 * lines and stored preferences it leaves behind. A launch intent selects a scenario, the bridge
 * applies session preferences and plays a session, and the recorder turns frames into summary and
 * frame lines. The cohort loader, statistics calculator and line emitter are also called directly
 * with fixed input, so their results can be compared with worked numbers. Intent, preferences,
 * recorder and pinned cohort are static state shared by the tests, so several of them restore or
 * destroy it themselves.
 */
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Strings.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/runtime/Application.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "qa/testlab/TestLabCohortLoader.h"
#include "qa/testlab/TestLabMetricsLogcatEmitter.h"
#include "qa/testlab/TestLabMetricsRecorder.h"
#include "qa/testlab/TestLabPrefsStorage.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::HasSubstr;
using testing::Not;

// Listens to the log for the whole test and keeps the Info messages in arrival order. Lines are
// never cleared, so a count from InfoStartingWith covers everything logged since the fixture was
// built, not just the last call.
class TestLabTest : public EngineTest {
protected:
    TestLabTest()
        : _lines([this](LogType type, std::string_view message) {
              if (type == LogType::Info) {
                  _info.emplace_back(message);
              }
          }) {}

    // The overridden intent is static and would outlive the fixture, so the next test would start
    // as a lab launch without this reset.
    ~TestLabTest() override { LaunchIntent::Override(std::nullopt); }

    std::vector<std::string> InfoStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        std::ranges::copy_if(_info, std::back_inserter(found),
                             [prefix](const std::string& line) { return line.starts_with(prefix); });
        return found;
    }

    // Poses as a launch by the test-loop action. Only the intent is replaced here; the bridge
    // reads it when the test calls DetectTestLoopIntent or Initialize.
    static void Launch(std::map<std::string, std::string, std::less<>> extras) {
        LaunchIntent::Override(LaunchIntent::Intent{.Action = std::string(FirebaseTestLabBridge::TestLoopAction),
                                                    .Extras = std::move(extras)});
    }

    std::vector<std::string> _info;
    // Declared after _info so that it is built after it and destroyed before it: the callback
    // writes to _info and must not outlast the vector.
    Log::Listener _lines;
};

// The detected number and the scenario played are separate values. A launch without extras detects
// -1 and an extra of "0" detects 0, yet both play scenario 1, while 4 and 2 pass through
// unchanged. With no extra at all, the log names the com.google key.
TEST_F(TestLabTest, TheLaunchNamesTheScenarioByEitherExtra) {
    struct Case {
        std::map<std::string, std::string, std::less<>> Extras;
        int Detected;
        std::string_view Extra;
        int Scenario;
    };
    const Case cases[] = {
        {{}, -1, "extra=com.google.intent.extra.SCENARIO", 1},
        {{{"scenario", "0"}}, 0, "extra=scenario)", 1},
        {{{"scenario", "4"}}, 4, "extra=scenario)", 4},
        {{{"com.google.intent.extra.SCENARIO", "2"}}, 2, "extra=com.google.intent.extra.SCENARIO", 2},
    };
    for (const Case& test : cases) {
        Launch(test.Extras);
        // Starts at 0 so that the -1 of the first row can only have been written by the call.
        int detected = 0;
        ASSERT_TRUE(FirebaseTestLabBridge::DetectTestLoopIntent(detected));
        EXPECT_EQ(detected, test.Detected);
        EXPECT_TRUE(WasLogged(test.Extra)) << test.Extra;
        FirebaseTestLabBridge::Initialize();
        EXPECT_TRUE(FirebaseTestLabBridge::IsTestLabRun());
        EXPECT_EQ(FirebaseTestLabBridge::ScenarioNumber(), test.Scenario);
        // Initialize has applied the session preferences for this row; they are put back so that
        // the next row does not start inside a lab run.
        TestLabPrefsStorage::Restore();
    }
}

// The first Initialize is left without a Restore, as when the process dies in mid-session. The
// preferences are stored, so it falls to the next ordinary start to notice the leftover run and
// remove both the flag and the marker under AppliedKey.
TEST_F(TestLabTest, AnOrdinaryLaunchIsNoLabRunAndUndoesALabRunThatWasCutOff) {
    Launch({{"scenario", "1"}});
    FirebaseTestLabBridge::Initialize();
    EXPECT_TRUE(VandorStorage::GetBool("Corvel.Performance.AutoRunActive"));

    LaunchIntent::Override(LaunchIntent::Intent{.Action = "android.intent.action.MAIN"});
    FirebaseTestLabBridge::Initialize();
    EXPECT_FALSE(FirebaseTestLabBridge::IsTestLabRun());
    EXPECT_EQ(FirebaseTestLabBridge::ScenarioNumber(), -1);
    EXPECT_FALSE(VandorStorage::HasKey("Corvel.Performance.AutoRunActive"));
    EXPECT_FALSE(VandorStorage::HasKey(TestLabPrefsStorage::AppliedKey));
}

// No gameplay controller exists here, so Play cannot be triggered, yet the session must still
// count down its repeats and end. Otherwise a lab device would keep the changed preferences and
// stay in the game.
TEST_F(TestLabTest, WithoutAMatchToPlayTheSessionStillRestoresThePreferencesAndCloses) {
    Launch({{"scenario", "3"}});
    FirebaseTestLabBridge::Initialize();
    EventBus::FireGameModeLoaded(nullptr);
    // A second load of home while the session runs must not start another one, which would show as
    // a second menu summary.
    EventBus::FireGameModeLoaded(nullptr);
    RunSeconds(20.2f);
    EXPECT_TRUE(WasLogged("Firebase Test Lab: GameplayController not registered, cannot trigger Play."));
    EXPECT_TRUE(WasLogged("Firebase Test Lab: all 3 repeat(s) finished. Terminating activity."));
    EXPECT_EQ(InfoStartingWith("TESTLAB_PERF|context=menu").size(), 1u) << "one session, however often home loads";
    // The closing message comes before the closing itself: at 20.2 seconds the preferences are
    // still applied and no quit is requested, and 2.1 seconds later both have changed.
    EXPECT_TRUE(VandorStorage::GetBool("Corvel.Performance.AutoRunActive"));
    EXPECT_FALSE(Application::IsQuitRequested());

    RunSeconds(2.1f);
    EXPECT_FALSE(VandorStorage::HasKey("Corvel.Performance.AutoRunActive"));
    EXPECT_TRUE(Application::IsQuitRequested());
}

// The first ApplyForSession takes the snapshot, and a second one before Restore must leave it
// alone. Consent goes from 0 to the session's value to 5, and Restore brings back 0; a fresh
// snapshot at the second call would bring back 5.
TEST_F(TestLabTest, TheSessionPreferencesComeBackAsTheyWereBeforeTheFirstRun) {
    VandorStorage::SetInt("Quorvin.Tallix.Privacy.AdsConsent", 0);
    VandorStorage::SetString("Quorvin.Tallix.Privacy.PrivacyVersion", "3");
    TestLabPrefsStorage::ApplyForSession();
    EXPECT_EQ(VandorStorage::GetString("Quorvin.Tallix.Privacy.PrivacyVersion"), "999");
    VandorStorage::SetInt("Quorvin.Tallix.Privacy.AdsConsent", 5);
    TestLabPrefsStorage::ApplyForSession();

    TestLabPrefsStorage::Restore();
    // The default of -1 tells a restored 0 from a key that was merely deleted.
    EXPECT_EQ(VandorStorage::GetInt("Quorvin.Tallix.Privacy.AdsConsent", -1), 0);
    EXPECT_EQ(VandorStorage::GetString("Quorvin.Tallix.Privacy.PrivacyVersion"), "3");
    // Keys that did not exist before the session are removed, not set to some default, and the
    // bookkeeping keys go with them.
    EXPECT_FALSE(VandorStorage::HasKey("Corvel.Performance.TestLabRecorder"));
    EXPECT_FALSE(VandorStorage::HasKey("Quorvin.Tallix.Privacy.IsOverSixteen"));
    EXPECT_FALSE(VandorStorage::HasKey(TestLabPrefsStorage::PreviousExistsKey("Quorvin.Tallix.Privacy.AdsConsent")));

    // With the snapshot used up, another Restore has to do nothing, or it would overwrite what the
    // player chose since.
    VandorStorage::SetInt("Quorvin.Tallix.Privacy.AdsConsent", 7);
    TestLabPrefsStorage::Restore();
    EXPECT_EQ(VandorStorage::GetInt("Quorvin.Tallix.Privacy.AdsConsent"), 7);
}

// Scenario 3 is looked up in each text. EntryCount tells how far the check got: -1 when the text
// was refused before its entries were counted, 0 when there were none, otherwise the number of
// elements. The bare 7 counts as an element although it is no usable entry, hence 2 in that row.
TEST_F(TestLabTest, TheManifestIsJudgedBeforeAnyEntryIsTaken) {
    struct Case {
        std::string_view Manifest;
        bool Found;
        std::string_view Error;
        int Entries;
    };
    const Case cases[] = {
        {"", false, "manifest_empty", -1},
        {R"([{"Scenario": 1}])", false, "manifest_json_prefix_invalid", -1},
        {"{}", false, "manifest_no_entries", 0},
        {R"({"Entries": []})", false, "manifest_no_entries", 0},
        {R"({"Entries": [)", false, "manifest_parse_error:", -1},
        {R"({"Entries": [7, {"Scenario": 2, "ConfigFile": "b.json"}]})", false, "scenario_not_in_manifest", 2},
        {R"({"Entries": [{"Scenario": 3}, {"Scenario": 3, "ConfigFile": "late.json"}]})", true, "", 2},
    };
    for (const Case& test : cases) {
        TestLabCohortLoader::ManifestEntry entry;
        std::string error;
        EXPECT_EQ(TestLabCohortLoader::TryResolveManifestEntry(test.Manifest, 3, entry, error), test.Found)
            << test.Manifest;
        // Compared as a prefix because a parse error goes on after the colon with details.
        EXPECT_TRUE(error.starts_with(test.Error)) << error;
        EXPECT_EQ(entry.EntryCount, test.Entries) << test.Manifest;
        // Holds for every row. In the last one, both entries are for scenario 3, and late.json of
        // the second must not fill the gap in the first.
        EXPECT_EQ(entry.ConfigFile.has_value(), false) << "the first entry of a scenario wins, even without a file";
    }
    // The UTF-8 byte order mark and the white space around the text go, while the space inside the
    // object stays.
    EXPECT_EQ(TestLabCohortLoader::SanitizeJsonText("\xEF\xBB\xBF {\"a\": 1}\r\n\t"), "{\"a\": 1}");
    EXPECT_EQ(TestLabCohortLoader::SanitizeJsonText(" \n "), "");
    // A bar separates the fields of a log line and a line break would end it, so neither may
    // survive in a value. Each character is replaced singly, which is why "\r\n" leaves two
    // spaces.
    EXPECT_EQ(TestLabCohortLoader::SanitizeLogToken("a|b\r\nc"), "a_b  c");
}

TEST_F(TestLabTest, TheShippedManifestStagesAScenarioAndSaysWhyItCannotStageAnother) {
    EXPECT_TRUE(TestLabCohortLoader::TryApply(1));
    EXPECT_TRUE(TestLabCohortLoader::IsPinned());
    EXPECT_EQ(TestLabCohortLoader::CohortLabel(), "home_start");
    EXPECT_TRUE(TestLabCohortLoader::PinnedConfigJson().starts_with("{"));
    const auto ok = InfoStartingWith("TESTLAB_COHORT|phase=bake|status=ok|scenario=1|manifest=found|config=found|");
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_THAT(ok[0], HasSubstr("|entries=2|"));
    EXPECT_THAT(ok[0], HasSubstr("|cohort=home_start|streaming_assets_root="));

    // A failed attempt also drops the cohort pinned by the earlier success, so a stale
    // configuration cannot be taken for the requested one.
    EXPECT_FALSE(TestLabCohortLoader::TryApply(9));
    EXPECT_FALSE(TestLabCohortLoader::IsPinned());
    EXPECT_EQ(
        InfoStartingWith("TESTLAB_COHORT|phase=bake|status=failed|scenario=9|manifest=invalid|config=skipped|").size(),
        1u);
    EXPECT_TRUE(WasLogged("reason=scenario_not_in_manifest|"));

    // A negative scenario is refused before the manifest is consulted, so the line says skipped
    // where scenario 9 said invalid.
    EXPECT_FALSE(TestLabCohortLoader::TryApply(-1));
    EXPECT_TRUE(WasLogged("status=failed|scenario=-1|manifest=skipped|config=skipped|reason=invalid_scenario|"));
}

// Each frame is written as "16.67" and a comma. 620 values take 620 * 6 - 1 = 3719 characters, and
// the 73 before them make 3792, within the 3800 allowed here. The remaining 380 go into chunk 1.
TEST_F(TestLabTest, FrameLinesFitThePlatformLogInChunks) {
    const std::vector<float> frames(1000, 1.f / 60.f);
    const auto lines = TestLabMetricsLogcatEmitter::FramePacingLines("gameplay", 0, 0, frames, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        lines[0].starts_with("TESTLAB_PERF_FRAME|context=gameplay|segment=0|part=0|chunk=0|chunks=2|ms=16.67,"));
    EXPECT_TRUE(lines[1].starts_with("TESTLAB_PERF_FRAME|context=gameplay|segment=0|part=0|chunk=1|chunks=2|ms="));
    EXPECT_EQ(std::ranges::count(lines[0], ',') + 1, 620);
    EXPECT_EQ(std::ranges::count(lines[1], ',') + 1, 380);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 3800u);
    }

    // 300 values fit one line, so the chunk fields are left out. No frames give no line at all,
    // even for a final part.
    const auto one = TestLabMetricsLogcatEmitter::FramePacingLines("menu", 2, 1, std::span(frames).first(300), true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].starts_with("TESTLAB_PERF_FRAME|context=menu|segment=2|part=1|final=1|ms=16.67,")) << one[0];
    EXPECT_TRUE(TestLabMetricsLogcatEmitter::FramePacingLines("menu", 0, 0, {}, true).empty());
}

TEST_F(TestLabTest, TheSummaryCountsSlowFramesByTheirShareOfThePhase) {
    // Percentiles interpolate between neighbours: position 0.9 * (2 - 1) lies nine tenths of the
    // way from 10 to 20, which is 19. Timings of zero count as not measured and give -1.
    EXPECT_FLOAT_EQ(TestLabMetricsStatsCalculator::PercentileSorted(std::vector<float>{10.f, 20.f}, 0.9), 19.f);
    EXPECT_FLOAT_EQ(TestLabMetricsStatsCalculator::ComputeTimingPercentileMs(std::vector<float>{0.f, 0.f}, 0.5), -1.f);

    std::vector<float> frames(596, 1.f / 60.f);
    frames.insert(frames.end(), {0.05f, 0.06f, 0.06f, 0.07f, 0.2f});
    const std::vector<TestLabMetricsThermalSample> heat{{.Time = 0.f, .Status = 2, .BatteryTemp = 31.5f}};
    TestLabMetricsPhaseResult result =
        TestLabMetricsStatsCalculator::Compute("gameplay", 10.f, frames, {}, {}, heat, "OpenGLES3");
    // Four of the five slow frames count as bad, each weighing 1/20 s: 0.2 s of a 10 s phase is 2
    // percent. One counts as terrible and weighs 1/6 s, about 1.67 percent. The phase length is
    // the argument, not the sum of the frames.
    EXPECT_FLOAT_EQ(result.BadPct, 4.f / 20.f / 10.f * 100.f);
    EXPECT_FLOAT_EQ(result.TerriblePct, 1.f / 6.f / 10.f * 100.f);
    EXPECT_EQ(result.ThermalMax, 2);

    result.ScenarioNumber = 3;
    const auto lines = TestLabMetricsLogcatEmitter::SummaryLines(result);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[PERF_THERMAL|gameplay] ( max , 31.50 )");
    EXPECT_THAT(lines[1], HasSubstr("|median_fps=60.0|"));
    EXPECT_THAT(lines[1], HasSubstr("|bad_pct=2.0|"));
    EXPECT_THAT(lines[1], HasSubstr("|thermal_max=Moderate|battery_temp_max=31.5|thermal_headroom_max=N/A|"
                                    "thermal_headroom_avg=N/A|cpu_median_ms=N/A|"));
    EXPECT_TRUE(lines[1].ends_with("|frames=601|duration_s=10.0|scenario=3")) << lines[1];
}

// Nine frames are too few for a summary, but their frame line is still written. The second
// recording then reaches exactly ten.
TEST_F(TestLabTest, APhaseNeedsTenFramesForASummaryAndSkipsTheFrameAfterAPause) {
    TestLabMetricsRecorder::SetActive(true);
    TestLabMetricsRecorder::StartMenuRecording();
    RunFrames(9);
    TestLabMetricsRecorder::StopMenuRecording();
    EXPECT_TRUE(WasLogged("TestLab: Too few frames for summary stats"));
    EXPECT_TRUE(InfoStartingWith("TESTLAB_PERF|").empty());
    EXPECT_EQ(InfoStartingWith("TESTLAB_PERF_FRAME|context=menu|segment=0|part=0|final=1|").size(), 1u);

    TestLabMetricsRecorder::StartMenuRecording();
    RunFrames(5);
    Application::SetPaused(true);
    Application::SetPaused(false);
    RunFrames(6);
    const Handle<TestLabMetricsRecorder> recorder = TestLabMetricsRecorder::Instance();
    ASSERT_TRUE(recorder);
    // Five frames before the pause and six after make eleven; the first one after resuming is left
    // out because its duration would include the pause.
    EXPECT_EQ(recorder->Session().FrameCount(), 10);
    // Starting a new phase closes the one in progress, so the menu summary appears without a call
    // to StopMenuRecording.
    recorder->StartRecording("gameplay");
    const auto summaries = InfoStartingWith("TESTLAB_PERF|");
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_THAT(summaries[0], HasSubstr("|context=menu|"));
    // Segments are numbered from 0 across all phases, including the one too short for a summary:
    // two menu recordings, then gameplay.
    EXPECT_EQ(recorder->Session().SegmentIndex(), 2);

    TestLabMetricsRecorder::FlushActiveRecording();
    EXPECT_FALSE(recorder->Session().IsRecording());
    TestLabMetricsRecorder::Destroy();
    RunFrames(1);
    EXPECT_FALSE(TestLabMetricsRecorder::Exists());
}

} // namespace
} // namespace Corvel
