/*
 * Raises the same global events as the game and the automated runs, then reads back the rows and
 * texts the debugger builds from them. The fixture subscribes a fresh debugger for each test, and
 * Measure sends it one analytics event. Rows are kept per measurement context, and the summary and
 * the table are computed from those rows. Loading times take a separate path through
 * LoadingTimeHistory, which the debugger both fills and reads.
 */
#include "qa/performance/PerformanceDebugger.h"

#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/audit/AutoRunPerfReport.h"
#include "qa/performance/LoadingTimeHistory.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

class PerformanceDebuggerTest : public EngineTest {
protected:
    // The debugger has to be initialised before a test raises an event, and is disposed at the end
    // so that the shared events don't keep reaching it.
    PerformanceDebuggerTest() { _debugger->OnServiceInitialize(); }
    ~PerformanceDebuggerTest() override { _debugger->Dispose(); }

    static void Measure(std::string context, float averageFps, float durationSeconds = 60.f, int bad = 0,
                        int terrible = 0) {
        Sdk::PerformanceMetricsAnalyticsInfo info;
        info.MeasurementContext = std::move(context);
        info.Frames = {.Duration = durationSeconds,
                       .MinFps = 25.f,
                       .AvgFps = averageFps,
                       .BadFrames = bad,
                       .TerribleFrames = terrible};
        // Memory travels in bytes; 64 * 1048576 is what the texts below show as 64 MB.
        info.Device.MemoryUsage = 64 * 1048576;
        Sdk::AnalyticsManager::Events().OnTrackPerformanceMetricsEvent.Raise(info);
    }

    // Dereferences without a check, so MetricsOf must return a list for "Core" even before its
    // first row.
    const std::vector<PerformanceMetrics>& Core() const { return *_debugger->MetricsOf("Core"); }

    Ref<PerformanceDebugger> _debugger = MakeRef<PerformanceDebugger>();
};

TEST_F(PerformanceDebuggerTest, LoadingTimesReadInMillisecondsOrSeconds) {
    // At most two decimals are shown and trailing zeros are dropped, so 1500 gives "1.5 s" and
    // 2000 gives "2 s".
    const std::pair<int, const char*> cases[] = {{999, "999 ms"}, {1500, "1.5 s"}, {2000, "2 s"}, {1234, "1.23 s"}};
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(PerformanceDebugger::FormatLoadingTime(ms), text);
    }
}

TEST_F(PerformanceDebuggerTest, FaultyFramesAreAShareOfTheMeasuredTime) {
    // The count divided by the frame rate gives the seconds spent: 30 frames at 20 FPS take 1.5 s,
    // which is 2.5 percent of 60 s. A duration of zero yields 0 instead of a division.
    EXPECT_FLOAT_EQ(PerformanceDebugger::ComputeFaultyFrameRatio(30, 20, 60.f), 2.5f);
    EXPECT_NEAR(PerformanceDebugger::ComputeFaultyFrameRatio(12, 6, 60.f), 3.333f, 1e-3f);
    EXPECT_EQ(PerformanceDebugger::ComputeFaultyFrameRatio(12, 6, 0.f), 0.f);
}

TEST_F(PerformanceDebuggerTest, AMeasurementBecomesARowWithItsFrameRateRoundedToEven) {
    Measure("Core", 30.5f, 60.f, 30, 12);
    Measure("Core", 31.5f);
    Measure("Elsewhere", 60.f);
    ASSERT_EQ(Core().size(), 2u);
    // Both averages lie halfway between integers, so they tell the rounding apart: 30.5 goes down
    // to 30 and 31.5 goes up to 32.
    EXPECT_EQ(Core()[0].AverageFPS, 30);
    EXPECT_EQ(Core()[1].AverageFPS, 32);
    EXPECT_FLOAT_EQ(Core()[0].BadFramesRatio, 2.5f);
    // The worst frame follows from the lowest frame rate: 1000 / 25 = 40 ms.
    EXPECT_FLOAT_EQ(Core()[0].WorstFrameMs, 40.f);
    // Each figure is a mean over both rows, the second of which has no faulty frames: (30 + 32) /
    // 2 = 31 FPS, 2.5 / 2 = 1.25 percent and 30 / 2 = 15 bad frames.
    EXPECT_EQ(_debugger->BuildContextSummary("Core"),
              "FPS: 31 | Worst: 40ms\nBad: 1.25% (15), Terrible: 1.67% (6)\nGC: 64 MB, Total: N/A");
    EXPECT_EQ(_debugger->BuildContextSummary("Menu"), "No data collected");
}

TEST_F(PerformanceDebuggerTest, AContextKeepsItsFirstThirtyTwoRows) {
    for (int row = 0; row < 40; ++row) {
        Measure("Core", static_cast<float>(row));
    }
    ASSERT_EQ(Core().size(), 32u);
    // Rows past the limit are dropped rather than pushing out old ones, so the last one kept is
    // row 31 of 0 to 39.
    EXPECT_EQ(Core().back().AverageFPS, 31);
}

TEST_F(PerformanceDebuggerTest, AnAutomatedRunsReportTakesThePlaceOfTheNextMatchMeasurement) {
    // After this signal the next "Core" measurement is swallowed, because the run's own report
    // will supply that row.
    AutoRunController::CoreDebuggerSnapshotSuppressed.Raise();
    Measure("Core", 10.f);
    EXPECT_TRUE(Core().empty());

    AutoRunPerfReport report;
    report.Stats[PerfChannel::Fps] = {.Min = 20.0, .Mean = 58.5, .Count = 3};
    report.Stats[PerfChannel::ManagedMemMb] = {.Mean = 2.0, .Count = 3};
    report.DurationSeconds = 10.f;
    report.BadFrames = 4;
    AutoRunController::CoreDebuggerReportReady.Raise(report);
    EXPECT_TRUE(Core().empty()) << "a report that is not finished is ignored";
    report.IsFinalized = true;
    AutoRunController::CoreDebuggerReportReady.Raise(report);
    ASSERT_EQ(Core().size(), 1u);
    // 58.5 also rounds to the even neighbour. The other values are converted on the way in: 2 MB
    // to bytes, 4 bad frames at 20 FPS to 0.2 s or 2 percent of 10 s, and a minimum of 20 FPS to
    // 50 ms.
    EXPECT_EQ(Core()[0].AverageFPS, 58);
    EXPECT_FLOAT_EQ(Core()[0].ManagedMemoryUsage, 2.f * 1048576.f);
    EXPECT_FLOAT_EQ(Core()[0].BadFramesRatio, 2.f);
    EXPECT_FLOAT_EQ(Core()[0].WorstFrameMs, 50.f);

    AutoRunController::CoreDebuggerSnapshotSuppressed.Raise();
    // Cancelling lifts the suppression, so the measurement that follows is recorded as the second
    // row.
    AutoRunController::CoreDebuggerSnapshotSuppressionCancelled.Raise();
    Measure("Core", 10.f);
    EXPECT_EQ(Core().size(), 2u);
}

TEST_F(PerformanceDebuggerTest, EachLaunchKeepsItsLoadingTimeAndTheTableShowsWhatIsKnown) {
    LoadingTimeHistory::Append(3000);
    // The event's duration is appended to the history and also becomes the current time. With 3000
    // already stored, 800 is the only later load and so the whole "2nd+" average.
    Sdk::AnalyticsManager::Events().OnGameInteractableEvent.Raise({.duration = 800});
    EXPECT_EQ(LoadingTimeHistory::GetAll(), (std::vector{3000, 800}));
    EXPECT_EQ(_debugger->BuildLoadingTimeText(), "1st: 3 s\n2nd+: 800 ms\nCurrent: 800 ms");

    Measure("Menu", 59.f, 10.f, 2, 0);
    const std::string table = _debugger->BuildMetricsTableString("1.0.0 (7)");
    EXPECT_NE(table.find(",1.0.0 (7),\nStart Temperature (C),No data collected,\n"), std::string::npos) << table;
    EXPECT_NE(table.find("1st Loading time (s),3 s,\n2nd+ Loading time (s),800 ms,\n"), std::string::npos);
    // Two bad frames at 20 FPS last 0.1 s, which is 1 percent of the 10 s measured.
    EXPECT_NE(table.find("Menu FPS,59,\nMenu Frames (bad/terrible),1 / 0,\nMenu Memory (MB),64 / N/A,\n"),
              std::string::npos);
    EXPECT_NE(table.find("Core FPS,No data collected,\nCore Frames (bad/terrible),No data collected,\n"),
              std::string::npos);
}

TEST_F(PerformanceDebuggerTest, TheQuietModeRestoresTheLoggingItFound) {
    _debugger->SetProfilingMode(true);
    EXPECT_FALSE(Sdk::QuorvinLogConsent::RuntimeQuorvinLogEnabled);
    // Switching on twice must not save the already silenced state as the one to restore, or
    // switching off would leave logging disabled.
    _debugger->SetProfilingMode(true);
    _debugger->SetProfilingMode(false);
    EXPECT_TRUE(Sdk::QuorvinLogConsent::RuntimeQuorvinLogEnabled);
}

} // namespace

} // namespace Corvel
