/*
 * Covers the tools around automated play: the seeded dice, the stuck check, the lookup of run
 * definitions, and the path from recorded frames to a report and its CSV files. The first four
 * tests work on plain values. The audit tests drive a real recorder: a context is begun, frames
 * are run and sampled, and an emit call is awaited before its results are read. Its callbacks
 * write into the fixture, where the tests inspect the order of signals and the delivered report.
 */
#include "engine/data/Strings.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureTest.h"
#include "qa/autorun/AutoRunAiController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/AutoRunSeed.h"
#include "qa/autorun/audit/AutoRunAuditCsvWriter.h"
#include "qa/autorun/audit/AutoRunPerfRecorder.h"
#include "qa/autorun/audit/AutoRunPerfReportFormatter.h"
#include "qa/autorun/audit/AutoRunSessionAudit.h"

#include <climits>

namespace Corvel {
namespace {

TEST(AutoRunSeed, DrawsTheKnownSequenceAndCoversTheWidestRange) {
    const auto dice = MakeRef<AutoRunSeed>(42);
    // Pins the generator itself: a different algorithm or seeding would change the runs that a
    // stored seed replays.
    EXPECT_EQ(dice->NextInt(0, INT_MAX), 1434747710);
    EXPECT_EQ(dice->NextInt(5, 5), 5);
    EXPECT_THROW(dice->NextInt(1, 0), std::invalid_argument);
    int negatives = 0;
    for (int draw = 0; draw < 100; ++draw) {
        // The width of this range does not fit in an int, so computing it in int arithmetic would
        // overflow. With a fixed seed the count is the same on each run, so the tolerance of 20
        // cannot make the test flaky.
        negatives += dice->NextInt(INT_MIN, INT_MAX) < 0 ? 1 : 0;
    }
    EXPECT_NEAR(negatives, 50, 20);
}

TEST(AutoRunAiController, LooksAtWhetherItIsStuckOnceASecondOfSteps) {
    // The count is one second divided by the step, and at least 1: a step of 3 s still checks on
    // each step. A zero or negative step cannot be divided by and falls back to 50.
    const std::pair<float, int> cases[] = {{1.f / 60.f, 60}, {0.5f, 2}, {0.f, 50}, {-1.f, 50}, {3.f, 1}};
    for (const auto& [step, steps] : cases) {
        EXPECT_EQ(AutoRunAiController::StuckCheckSteps(step), steps) << step;
    }
}

TEST(AutoRunDefinitions, AreFoundByFolderAndElseAmongAll) {
    const auto named = [](const char* name) { return AutoRunDefinitionData{.AutoRunName = name}; };
    const AutoRunDefinitionsDataContainer library{
        .Folders = {{"A", {named("a")}}, {"B", {std::nullopt, named("b"), named("c")}}}, .FlatList = {named("flat")}};
    // Inside a folder the empty slot counts, so index 1 is "b". Index 0 hits the empty slot and
    // falls back to the entries of all folders with empty slots skipped, a, b, c, whose index 0 is
    // "a". An unknown folder uses that same list, so index 2 is "c".
    EXPECT_EQ(library.Find("B", 1)->AutoRunName, "b");
    EXPECT_EQ(library.Find("B", 0)->AutoRunName, "a");
    EXPECT_EQ(library.Find("gone", 2)->AutoRunName, "c");
    EXPECT_FALSE(library.Find("A", -1));
    EXPECT_FALSE(library.Find("A", 3));
}

TEST(AutoRunPerfReport, BecomesARowUnderTheHeader) {
    AutoRunPerfReport report{.ScenarioName = "say \"hi\"", .DurationSeconds = 60.f, .BadFrames = 1};
    // The Fps channel holds frame times in seconds, not rates. The worst is 1 / 0.05 = 20 and the
    // mean is 3 frames / 0.08 s = 37.5, not the average of the three rates. The CPU percentile
    // interpolates between samples: 10 + 0.95 × 10 = 19.5.
    report.Samples[PerfChannel::Fps] = {0.02, 0.05, 0.01};
    report.Samples[PerfChannel::CpuMs] = {20.0, 10.0};
    report.PopupNotes = {{"Offer", true}, {"Rate", false}, {"", true}};

    const auto names = Strings::Split(AutoRunPerfReportFormatter::CsvHeader(), ",");
    // A plain split on commas counts the cells correctly only while no cell contains a comma; the
    // notes are joined with semicolons.
    const auto cells = Strings::Split(AutoRunPerfReportFormatter::ToCsvRow(report), ",");
    ASSERT_EQ(names.size(), 84u);
    ASSERT_EQ(cells.size(), 84u);
    const std::pair<const char*, const char*> expected[] = {
        {"scenario", R"("say ""hi""")"},
        {"cpu_worst", "20.0000"},
        {"cpu_p95", "19.5000"},
        {"gpu_mean", ""},
        {"fps_worst", "20.0000"},
        {"fps_mean", "37.5000"},
        {"batt_start", ""},
        {"bad_frames_pct", "0.08"},
        {"notes", "popup Offer (auto-closed); popup Rate (left open); popup Unknown (auto-closed)"}};
    for (const auto& [name, cell] : expected) {
        EXPECT_EQ(cells.at(std::ranges::find(names, name) - names.begin()), cell) << name;
    }
}

class AutoRunAudit : public FeatureTest {
protected:
    // Ticks the sampler after each engine frame, so that it sees the frame just run. The frame
    // count is rounded because a float quotient can land just below a whole number, and truncation
    // would then lose a frame.
    void Record(float seconds, float frameSeconds = 0.05f) {
        for (int frame = Math::RoundToInt(seconds / frameSeconds); frame > 0; --frame) {
            Engine::RunFrame(frameSeconds);
            recorder.Sampler().Tick();
        }
    }

    // Declared before the recorder, whose callbacks write to these two: members are built in order
    // and destroyed in reverse, so both outlive it.
    std::string signals;
    AutoRunPerfReport delivered;
    AutoRunPerfRecorder recorder{{[this] { signals += "drop "; }, [this] { signals += "keep "; },
                                  [this](const AutoRunPerfReport& report) { delivered = report; }}};
};

TEST_F(AutoRunAudit, LeavesOutWhatIsIsolatedAndHandsTheDebuggerItsReport) {
    recorder.BeginContext("", 10, /*isolateIo=*/true, /*feedsDebuggerCore=*/true);
    Record(1.f);
    // After the retain, releasing this earlier token does not end the isolation, so the six slow
    // frames that follow are left out. A token acquired afterwards does end it when released.
    // Despite the two acquisitions, "drop" and "keep" are signalled once each.
    const int stale = recorder.AcquireIoCostIsolation();
    recorder.RetainIoCostIsolation();
    recorder.ReleaseIoCostIsolation(stale);
    Record(3.f, 0.5f);
    recorder.ReleaseIoCostIsolation(recorder.AcquireIoCostIsolation());
    Record(0.6f, 0.2f);

    Await(recorder.TryEmitAudit(/*perfAuditActive=*/false, /*expectsCoreDebuggerSnapshot=*/false).value());
    EXPECT_EQ(signals, "drop keep ");
    EXPECT_EQ(delivered.ScenarioName, "(unnamed)");
    // 1.0 s before and 0.6 s after the isolation; the 3 s between are missing. Of the 20 + 3
    // frames one gives no Fps sample, hence 22, and the two bad frames fit the two 0.2 s frames
    // that remain.
    EXPECT_NEAR(delivered.DurationSeconds, 1.6f, 1e-3f);
    EXPECT_EQ(delivered.Stats[PerfChannel::Fps].Count, 22);
    EXPECT_EQ(delivered.BadFrames, 2);
    EXPECT_EQ(delivered.TerribleFrames, 2);
    EXPECT_FALSE(Files::Exists(AutoRunAuditCsvWriter::GetSummaryPath()));
}

TEST_F(AutoRunAudit, SetsAnOlderTableAsideAndGathersASession) {
    const auto summary = AutoRunAuditCsvWriter::GetSummaryPath();
    // A summary whose header differs from the current one must not have rows appended to it. It is
    // kept as a second CSV beside the new summary, which is why two are listed below.
    Files::Replace(summary, "older,columns\n");
    AutoRunSessionAudit::Begin();
    for (const char* name : {"first", "second"}) {
        recorder.BeginContext(name, 1, false, false);
        Record(0.1f);
        Await(recorder.TryEmitReport(/*skipIfEmpty=*/true).value());
    }
    AutoRunSessionAudit::Flush();

    // The header and one row for each of the two contexts. The session's file and the clipboard
    // equal the summary because the summary was started anew and holds just this session.
    EXPECT_EQ(Strings::SplitNonEmpty(Files::Read(summary), "\n").size(), 3u);
    EXPECT_EQ(Files::List(summary.parent_path(), ".csv").size(), 2u);
    EXPECT_EQ(Files::Read(Files::List(summary.parent_path() / "sessions").at(0)), Files::Read(summary));
    EXPECT_EQ(Clipboard::Text(), Files::Read(summary));
}

TEST_F(AutoRunAudit, ARowThatCannotBeWrittenIsLogged) {
    // With a plain file where the folder should be, neither the folder nor the CSV in it can be
    // created. The awaited task must still finish, reporting the failure through the log.
    Files::Replace(AutoRunAuditCsvWriter::GetSummaryPath().parent_path(), "a file in the folder's place");
    recorder.BeginContext("run", 1, true, true);
    Await(recorder.TryEmitAudit(true, true).value());
    EXPECT_TRUE(TakeError("Perf report finalization failed"));
    EXPECT_FALSE(delivered.IsFinalized);
}

} // namespace
} // namespace Corvel
