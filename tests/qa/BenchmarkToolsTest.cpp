/*
 * Checks the measuring tools used for performance work: the effect reporter and the analyser that
 * drives it, the trail benchmark with its collector and formatter, and the zone and clipping
 * loads. Most tests feed made-up samples into the arithmetic and compare the resulting figures or
 * text. The analyser tests at the end run whole suites through the engine's frames, from warm-up
 * to the written CSV files. Runs change the application's target frame rate and the frame timing
 * switch, which are global, so the tests also check that these are put back. Real durations are
 * not compared with fixed numbers, as they depend on the machine.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/geometry/clipping/NestedBuffer.h"
#include "qa/benchmarks/Clipper2NativeLibTester.h"
#include "qa/benchmarks/trails/BenchmarkReportFormatter.h"
#include "qa/benchmarks/trails/BenchmarkTrails.h"
#include "qa/benchmarks/trails/DeterministicTrailMotion.h"
#include "qa/benchmarks/trails/FrameMetricsCollector.h"
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzer.h"
#include "qa/benchmarks/vfx/VfxPerformanceReporter.h"
#include "qa/benchmarks/vfx/VfxTestComponents.h"
#include "qa/benchmarks/vfx/VfxTestTemplates.h"
#include "qa/performance/FrameTimingToggle.h"
#include "qa/performance/MultiplayerBenchmarks.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {

namespace {

using testing::EndsWith;
using testing::HasSubstr;

using BenchmarkToolsTest = EngineTest;

// Gives the main thread half of each frame time, so that a figure taken from the wrong field shows
// up as a wrong number.
std::vector<FrameTimingRecord> Frames(std::initializer_list<double> milliseconds) {
    std::vector<FrameTimingRecord> frames;
    for (const double ms : milliseconds) {
        frames.push_back({.CpuFrameTime = ms, .CpuMainThreadFrameTime = ms / 2});
    }
    return frames;
}

TEST_F(BenchmarkToolsTest, AMedianIsTheUpperMiddleSampleAndAnEmptyPhaseIsZero) {
    VfxPerformanceReporter reporter;
    // Unsorted on purpose. Sorted, the four are 1, 2, 3, 4, and index 4 / 2 = 2 holds 3; the two
    // middle values are not averaged.
    const std::vector<FrameTimingRecord> frames = Frames({4, 1, 3, 2});
    EXPECT_EQ(reporter.ComputeMedian(frames, 4, TimingField::CpuFrameTime), 3.f);
    // The count limits how many leading samples are used: 4, 1, 3 sort to 1, 3, 4, with the median
    // 3 and half of that for the main thread. A count of zero gives 0 and must not index into the
    // samples.
    const PhaseResult result = reporter.ComputePhaseResult(frames, 3);
    EXPECT_EQ(result.SampleCount, 3);
    EXPECT_EQ(result.MedianFrameTimeMs, 3.f);
    EXPECT_EQ(result.MedianMainThreadMs, 1.5f);
    EXPECT_EQ(reporter.ComputePhaseResult(frames, 0).MedianFrameTimeMs, 0.f);
}

TEST_F(BenchmarkToolsTest, APhaseKeepsAtMostItsCapacityOfSamples) {
    VfxPerformanceReporter reporter;
    reporter.StartSampling();
    // Five captures more than fit: the surplus is dropped and neither grows the buffer nor fails.
    // The snapshot taken after stopping still holds the samples, so stopping does not clear them.
    for (int frame = 0; frame < VfxPerformanceReporter::SampleCapacity + 5; ++frame) {
        reporter.CaptureSample();
    }
    EXPECT_EQ(reporter.StopSampling().SampleCount, VfxPerformanceReporter::SampleCapacity);
    EXPECT_EQ(reporter.CreatePhaseSnapshot("x", "Idle").Timings.size(), 4096u);
}

TEST_F(BenchmarkToolsTest, DeltasReadWithTheirSignAndSmallOnesStayPlainOnScreen) {
    // The plain form takes its plus from the unrounded value, so 0.004 reads "+0.00ms", but a
    // negative that rounds to zero loses its minus. On screen both go without sign and colour.
    // Larger slowdowns are red and larger gains green.
    const std::tuple<float, const char*, const char*> cases[] = {
        {0.004f, "+0.00ms", "0.00ms"},
        {-0.004f, "0.00ms", "0.00ms"},
        {1.25f, "+1.25ms", "<color=#E85050>+1.25ms</color>"},
        {-2.5f, "-2.50ms", "<color=#3A9A5C>-2.50ms</color>"},
    };
    for (const auto& [delta, text, rich] : cases) {
        EXPECT_EQ(VfxPerformanceReporter::FormatDelta(delta), text);
        EXPECT_EQ(VfxPerformanceReporter::FormatDeltaRich(delta), rich);
    }
}

TEST_F(BenchmarkToolsTest, EachEffectIsComparedWithTheControlButTheControlItself) {
    const std::vector<EntryReport> reports{
        {.Name = "(Control)", .Idle = {.SampleCount = 2, .MedianFrameTimeMs = 5.f}},
        {.Name = "0_Death", .Idle = {.SampleCount = 2, .MedianFrameTimeMs = 6.5f}},
    };
    // The control is passed as a pointer into the list, so the list must not be resized while the
    // report is built. Rows hold the name, the control flag, the sample count, five medians and
    // five differences: 6.50 - 5.00 = 1.50 for the effect, while the control's own difference
    // cells stay blank.
    const std::string csv = VfxPerformanceReporter::BuildPhaseCsv(reports, &reports[0], "Idle");
    EXPECT_THAT(csv, HasSubstr("(Control),1,2,5.00,0.00,0.00,0.00,0.00,,,,,\n"));
    EXPECT_THAT(csv, HasSubstr("0_Death,0,2,6.50,0.00,0.00,0.00,0.00,1.50,0.00,0.00,0.00,0.00\n"));
    const std::string text = VfxPerformanceReporter::BuildTextReport(reports, &reports[0], true, false);
    EXPECT_THAT(text, HasSubstr("  dIdle  vs Control        | Frame: +1.50ms | CPU: +0.00ms"));
    EXPECT_THAT(text, EndsWith("==============================="));
    // Without a control there is nothing to subtract, so the comparison line disappears from the
    // text and the difference cells go blank, but the columns remain.
    EXPECT_EQ(VfxPerformanceReporter::BuildTextReport(reports, nullptr, true, false).find("vs Control"),
              std::string::npos);
    EXPECT_THAT(VfxPerformanceReporter::BuildPhaseCsv(reports, nullptr, "Idle"),
                HasSubstr("0_Death,0,2,6.50,0.00,0.00,0.00,0.00,,,,,\n"));
}

TEST_F(BenchmarkToolsTest, TheModeDecidesWhichFilesARunWrites) {
    // The expected names are in the order in which the files are returned: the phase tables first,
    // then the raw samples. Both raw phases are added in all three cases, so a single-phase mode
    // has to leave the other one out.
    const std::pair<TestMode, std::vector<std::string>> cases[] = {
        {TestMode::Idle, {"_Idle.csv", "Raw_"}},
        {TestMode::Active, {"_Active.csv", "Raw_"}},
        {TestMode::IdleAndActive, {"_Idle.csv", "_Active.csv", "Raw_", "Raw_"}},
    };
    for (const auto& [mode, expected] : cases) {
        VfxPerformanceReporter reporter;
        reporter.BeginSession(1);
        reporter.StartSampling();
        reporter.CaptureSample();
        reporter.StopSampling();
        reporter.AddRawPhase(reporter.CreatePhaseSnapshot("0_Death", "Idle"));
        reporter.AddRawPhase(reporter.CreatePhaseSnapshot("0_Death", "Active"));
        reporter.AddReport({.Name = "0_Death"});
        const std::vector<std::filesystem::path> files = reporter.FinalizeReport(nullptr, "Suite", -1, mode);
        ASSERT_EQ(files.size(), expected.size());
        for (std::size_t index = 0; index < files.size(); ++index) {
            EXPECT_THAT(files[index].filename().string(), HasSubstr(expected[index]));
            EXPECT_THAT(files[index].filename().string(), testing::StartsWith("VfxReport_"));
            EXPECT_TRUE(Files::Exists(files[index]));
        }
        // Frame timing is a global switch; left on, it would carry over into the next session and
        // into other tests.
        EXPECT_FALSE(FrameTimingToggle::IsEnabled());
    }
    EXPECT_TRUE(WasLogged("=== VFX Performance Report ==="));
}

TEST_F(BenchmarkToolsTest, ThePhaseFiguresComeFromTheSortedFrameTimes) {
    FrameMetricsCollector collector;
    collector.StartCollection("Legacy", 300, 0.f);
    for (int frame = 0; frame < 100; ++frame) {
        // 20 frames of 10 ms and 80 of 20 ms average (200 + 1600) / 100 = 18 ms. The frame rate is
        // taken from that average, 1000 / 18 = 55.6; averaging the rates of the single frames
        // would give 60. The slowest hundredth lies at 20 ms, which is 50 frames a second.
        collector.Update(frame < 20 ? 0.010f : 0.020f);
    }
    const BenchmarkResult result = collector.FinishCollection(0.f);
    EXPECT_NEAR(result.AvgFrameTimeMs, 18.f, 1e-3f);
    EXPECT_NEAR(result.AvgFps, 55.6f, 0.05f);
    EXPECT_NEAR(result.Percentile99FrameTimeMs, 20.f, 1e-3f);
    EXPECT_NEAR(result.Low1PercentFps, 50.f, 0.01f);
    EXPECT_FALSE(result.HasRenderStats);

    // The 0.1 s update lies within the 0.25 s warm-up, so the phase ends without samples. Its
    // average must be 0 rather than a division by zero, and nothing of the phase before may
    // remain.
    collector.StartCollection("Procedural", 0, 0.25f);
    collector.Update(0.1f);
    const BenchmarkResult empty = collector.FinishCollection(0.f);
    EXPECT_EQ(empty.PhaseName, "Procedural");
    EXPECT_EQ(empty.AvgFrameTimeMs, 0.f);
}

TEST_F(BenchmarkToolsTest, TheReportComparesTheAverageFrames) {
    const BenchmarkResult legacy{.PhaseName = "Legacy", .TotalTicks = 300, .AvgFrameTimeMs = 10.f};
    const BenchmarkResult procedural{.PhaseName = "Procedural", .TotalTicks = 300, .AvgFrameTimeMs = 9.f};
    const std::string report = BenchmarkReportFormatter::FormatReport(legacy, procedural);
    // The change is relative to the legacy average: (9 - 10) / 10 = -10%. A negative change means
    // shorter frames and therefore reads as faster.
    EXPECT_THAT(report, HasSubstr("Procedural is <color=green>-10.0% faster</color> than Legacy (avg frame time).\n"));
    EXPECT_THAT(report, HasSubstr("Draw Calls           | N/D          | N/D         \n"));
    const std::pair<std::int64_t, const char*> sizes[] = {
        {1023, "1023 B"}, {1024, "1.0 KB"}, {1048576, "1.0 MB"}, {-300, "-300 B"}};
    for (const auto& [bytes, text] : sizes) {
        EXPECT_EQ(BenchmarkReportFormatter::FormatBytes(bytes), text);
    }
}

TEST_F(BenchmarkToolsTest, EveryTrailGetsOnePointATickAlongItsOwnCircle) {
    Node& parent = Node::Create("Trails");
    BenchmarkTrailSpawner spawner(parent, nullptr, nullptr, nullptr);
    spawner.Spawn(3, /*useProcedural=*/false);
    for (int tick = 1; tick <= 300; ++tick) {
        spawner.Append(tick);
    }
    EXPECT_EQ(spawner.TrailCount(), 3);
    const Handle<LineRenderer> main = parent.Children().front()->Find("Main")->Get<LineRenderer>();
    // One starting point and one for each of the 300 ticks. A trail that drops or merges points
    // would make the two rendering methods carry different loads.
    EXPECT_EQ(main->PositionCount(), 301);
    const Vector2 center = DeterministicTrailMotion::GetSpawnCenter(0, 3);
    const Vector3 head = main->GetPosition(0);
    EXPECT_NEAR(glm::distance(Vector2(head.x, head.y), center), DeterministicTrailMotion::OrbitRadius, 1e-4f);
    // The first trail's place does not depend on how many trails there are, so runs with different
    // counts stay comparable for it.
    EXPECT_EQ(DeterministicTrailMotion::GetSpawnCenter(0, 3), DeterministicTrailMotion::GetSpawnCenter(0, 99));
    EXPECT_NE(DeterministicTrailMotion::GetSpawnCenter(1, 3), center);
}

TEST_F(BenchmarkToolsTest, TheZoneLoadDrawsTheSamePointsFromTheSameSeed) {
    // Builds a new tester on each call, so equal results show that the sequence restarts from its
    // seed. The lambda returns the points by value, which lets them outlive the tester.
    const auto draw = [] {
        ZoneRoundingRendererTester tester({}, {});
        tester.GeneratePoints(64);
        return tester.Points();
    };
    const std::vector<Vector2> points = draw();
    ASSERT_EQ(points.size(), 64u);
    EXPECT_EQ(points, draw());
    for (const Vector2 point : points) {
        // The range is half open: -1 may occur, 1 may not.
        EXPECT_TRUE(point.x >= -1.f && point.x < 1.f && point.y >= -1.f && point.y < 1.f);
    }
}

TEST_F(BenchmarkToolsTest, TheClippingShapesRunClockwiseFromTheRight) {
    const std::vector<Vector2> circle = Clipper2NativeLibTester::GetCirclePoints({0.f, 0.f, 0.f}, 25.f, 48);
    ASSERT_EQ(circle.size(), 48u);
    EXPECT_NEAR(circle[0].x, 25.f, 1e-4f);
    EXPECT_NEAR(circle[0].y, 0.f, 1e-3f);
    // The circle starts at angle zero, (25, 0), and its second point lies below the axis, which
    // makes the order clockwise with y pointing up. A reversed order would flip the sign of the
    // area that clipping works with.
    EXPECT_LT(circle[1].y, 0.f);

    // The three paths hold 2, 0 and 5 points. Counting the first two gives 2; asking for 9 paths
    // stops at the three that exist and gives 7.
    NestedBuffer buffer(3, 4);
    buffer.Paths[0].resize(2);
    buffer.Paths[2].resize(5);
    EXPECT_EQ(Clipper2NativeLibTester::CountPoints(buffer, 2), 2);
    EXPECT_EQ(Clipper2NativeLibTester::CountPoints(buffer, 9), 7);
    EXPECT_EQ(Clipper2NativeLibTester::CountPoints(buffer, 0), 0);
}

TEST_F(BenchmarkToolsTest, WithoutItsScreenTheClippingBenchmarkStillLogsItsResults) {
    Node& host = Node::Create("Host");
    auto& tester = host.Add<Clipper2NativeLibTester>();
    tester.RunClipAllNonAllocLoopTest();
    EXPECT_TRUE(WasLogged("ClipAllNonAlloc x100: "));
    EXPECT_TRUE(WasLogged("(paths: 1, points: 52)"));
}

TEST_F(BenchmarkToolsTest, TheZonePointsBenchmarkReplacesAnOutlineInFourWays) {
    const Simulation::PointList points = MultiplayerBenchmarks::GetZonePoints(4, 2.f);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].X.AsFloat(), 2.f);
    const MultiplayerBenchmarks::AddZonePointsResult result = MultiplayerBenchmarks::AddZonePoints();
    // Timings vary from run to run, so the check goes no further than that none is negative.
    for (const double mean : result.MeanMs) {
        EXPECT_GE(mean, 0.0);
    }
}

} // namespace

} // namespace Corvel

namespace Corvel {

namespace {

class EffectAnalyserTest : public EngineTest {
protected:
    // Keeps the phases to fractions of a second; warm-ups, measurements and pause add up to 0.7 s
    // if each runs once, so a whole suite can be run frame by frame in a test.
    static VfxPerformanceAnalyzerSettings Suite(std::string id, std::vector<VfxTestEntry> entries) {
        return {.Id = std::move(id),
                .IdleWarmupDuration = 0.1f,
                .IdleDuration = 0.2f,
                .ActiveWarmupDuration = 0.1f,
                .ActiveDuration = 0.2f,
                .PauseDuration = 0.1f,
                .TestEntries = std::move(entries)};
    }

    // Returns a plain reference while the fixture holds the owning one. A second call replaces the
    // analyser, after which the earlier reference must not be used.
    VfxPerformanceAnalyzer& Build(std::vector<VfxPerformanceAnalyzerSettings> suites) {
        _analyzer = VfxPerformanceAnalyzer::Build(Node::Create("Scene"), std::move(suites));
        return *_analyzer;
    }

    Ref<VfxPerformanceAnalyzer> _analyzer;
};

TEST_F(EffectAnalyserTest, TheSelectionWrapsAndANewSuiteStartsAtItsFirstEntry) {
    VfxPerformanceAnalyzer& analyzer =
        Build({Suite("Two", {{.Template = "VfxTest/Death"}, {.Template = "VfxTest/Spawn", .IsControl = true}}),
               Suite("None", {})});
    EXPECT_EQ(analyzer.LabelText(), "[Two]\n0_Death (1 / 2)");
    // Stepping back from the first of two entries wraps to the second, and stepping on from there
    // wraps to the first.
    analyzer.Callback_Previous();
    EXPECT_EQ(analyzer.LabelText(), "[Two]\n1_Spawn [Control] (2 / 2)");
    analyzer.Callback_Next();
    EXPECT_EQ(analyzer.CurrentIndex(), 0);
    analyzer.Callback_Next();
    analyzer.Callback_NextSettings();
    EXPECT_EQ(analyzer.LabelText(), "[None] No entries");
    // With an empty suite, stepping and starting must do nothing; wrapping an index by a count of
    // zero would be a division by zero.
    analyzer.Callback_Next();
    analyzer.Callback_StartTest();
    EXPECT_EQ(analyzer.CurrentIndex(), 0);
    // The first suite was left at its second entry, so index 0 shows that the position is not
    // remembered when the suite changes.
    analyzer.Callback_PreviousSettings();
    EXPECT_EQ(analyzer.CurrentIndex(), 0);
}

TEST_F(EffectAnalyserTest, ASecondControlIsReportedAndTheFirstKept) {
    VfxPerformanceAnalyzer& analyzer = Build({Suite("Controls", {{.Template = "VfxTest/Death"},
                                                                 {.Template = "VfxTest/Spawn", .IsControl = true},
                                                                 {.Template = "VfxTest/Respawn", .IsControl = true}})});
    // Entries 1 and 2 are both flagged, and the lower index wins. A doubled flag gives a message
    // but does not stop the suite from being used.
    EXPECT_EQ(analyzer.FindControlIndex(), 1);
    EXPECT_TRUE(WasLogged("Multiple entries flagged as control. Using the first one."));
}

TEST_F(EffectAnalyserTest, ARunWithoutAControlMeasuresAnEmptyOneFirstAndRestoresTheFrameRate) {
    VfxTestTemplates::Register();
    // Read before the run starts, as the run sets its own target.
    const int frameRate = Application::TargetFrameRate();
    VfxPerformanceAnalyzer& analyzer = Build({Suite("Pair", {{.Template = "VfxTest/Death"}})});
    const Task<> run = analyzer.RunAllSequential(analyzer.LifetimeToken());
    Await(run);
    EXPECT_TRUE(WasLogged("Entry: (Control)"));
    EXPECT_TRUE(WasLogged("  dIdle  vs Control        | Frame: "));
    EXPECT_TRUE(WasLogged("[VFXPerformanceAnalyzer] FPS = 5"));
    EXPECT_EQ(Application::TargetFrameRate(), frameRate);
    // Two phase tables and two raw files. The run measures two entries, the added control and the
    // effect, so the raw samples are gathered by phase and not by entry.
    EXPECT_EQ(Files::List(Paths::DataDirectory(), ".csv").size(), 4u);
}

TEST_F(EffectAnalyserTest, ClosingTheSceneInTheMiddleOfARunGivesTheFrameRateBack) {
    VfxTestTemplates::Register();
    const int frameRate = Application::TargetFrameRate();
    VfxPerformanceAnalyzer& analyzer = Build({Suite("Pair", {{.Template = "VfxTest/Death"}})});
    const Task<> run = analyzer.RunAllSequential(analyzer.LifetimeToken());
    // Stops well inside the first entry, when the run has changed the frame rate but has no
    // finished results.
    RunSeconds(0.15f);
    EXPECT_NE(Application::TargetFrameRate(), frameRate);
    Destroy(analyzer.Owner());
    // Drops the fixture's reference as well, so that the test does not keep the analyser alive.
    // The local reference must not be used from here on; the two frames that follow let the
    // interrupted task finish its cleanup.
    _analyzer = nullptr;
    RunFrames(2);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(Application::TargetFrameRate(), frameRate);
    // An interrupted run writes no partial tables, which could be mistaken for complete
    // measurements.
    EXPECT_TRUE(Files::List(Paths::DataDirectory(), ".csv").empty());
    EXPECT_FALSE(FrameTimingToggle::IsEnabled());
}

} // namespace

} // namespace Corvel
