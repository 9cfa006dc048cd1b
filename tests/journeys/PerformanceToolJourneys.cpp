/*
 * Works the performance tools as a tester would: each test boots the game, finds a section of the
 * debug menu by its text, taps the tool's buttons and then reads the result from the dumped UI,
 * from stored settings or from files in the data directory. The search has to come first, because
 * the taps that follow address what it brings up. Results that take time are waited for with a
 * limit.
 */
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Scenes.h"
#include "journeys/MatchJourney.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/benchmarks/BenchmarkScenes.h"

namespace Corvel {
namespace {

class PerformanceToolJourney : public MatchJourney {
protected:
    /// Opens the debug menu on the sections that hold the text.
    void Search(std::string_view text) {
        _game->Press(Key::F1);
        _game->Wait(0.5f);
        _game->Tap("Search/Input");
        _game->Type(text);
        _game->Wait(0.5f);
    }

    // Clears the field from its end with five backspaces and then types, so it suits values of at
    // most five characters; the start of a longer one would stay in front of the new text.
    void Replace(std::string_view field, std::string_view text) {
        _game->Tap(field);
        for (int character = 0; character < 5; ++character) {
            _game->Press(Key::Backspace);
        }
        _game->Type(text);
    }

    // Looks for the exact, case-sensitive text anywhere in the dump of the whole UI, not in one
    // particular panel.
    bool Shows(std::string_view text) const { return _game->Ui().Dump().find(text) != std::string::npos; }

    // Counts by file name prefix alone, so reports already in the directory count too.
    static int ReportFiles() {
        int count = 0;
        for (const std::filesystem::path& file : Files::List(Paths::DataDirectory())) {
            count += file.filename().string().starts_with("VfxReport_") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PerformanceToolJourney, ThePerformanceSectionShowsTheMachineAndTheLaunch) {
    Boot(1);
    Search("Performance");
    Look("performance-section");
    EXPECT_TRUE(Shows("Graphics API : OpenGL ES"));
    EXPECT_TRUE(Shows("Current: "));
    EXPECT_TRUE(Shows("Copy metrics CSV table"));
    Stop();
}

TEST_F(PerformanceToolJourney, TheBenchmarkMenuRestartsIntoASessionThatRecordsItsAuditAndQuits) {
    Boot(1);
    Search("Session");
    _game->Tap("[AutoRun] Apply state + restart into session/Button");
    // The summary is read only once the session has quit by itself, for which it has four minutes.
    ASSERT_TRUE(_game->WaitUntil([this] { return _game->HasQuit(); }, 240.f));
    const std::string summary = Files::Read(Paths::Data("AutoRunLogs/perf_audit_summary.csv"));
    EXPECT_NE(summary.find("MenusAndMatch/Gameplay:Seven players"), std::string::npos) << summary;
}

TEST_F(PerformanceToolJourney, TheBenchmarkMenuPicksTheScriptAndTheLengthOfARun) {
    Boot(1);
    // A stored length of zero is not used as it stands: the settings below are expected to give 60
    // seconds.
    VandorStorage::SetInt("Corvel.Performance.AutoRunMaxDuration", 0);
    Search("Template");
    AutoRunController& harness = *ServiceController::Get<AutoRunController>();
    EXPECT_EQ(harness.Settings.MaxDurationSeconds, 60);
    // Copied as a string, so the name survives the switch to the next template and can be compared
    // with it.
    const std::string first = harness.ActiveData()->AutoRunName;
    _game->Tap("Next Template/Button");
    EXPECT_NE(harness.ActiveData()->AutoRunName, first);
    EXPECT_EQ(VandorStorage::GetInt("Corvel.Performance.AutoRunSelectedIndex"), 1);
    EXPECT_EQ(VandorStorage::GetString("Corvel.Performance.AutoRunSelectedFolder"), "Matches");
    Stop();
}

TEST_F(PerformanceToolJourney, TheTrailBenchmarkRunsBothKindsAndReports) {
    Boot(1);
    Search("Trail");
    _game->Tap("Trail Benchmark/Button");
    _game->Wait(0.5f);
    // One second and twenty trails keep the run short enough for the report to appear within the
    // 20-second wait.
    Replace("Row[1]/Seconds", "1");
    Replace("Row/Trails", "20");
    _game->Tap("Setup/Start");
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("BENCHMARK REPORT"); }, 20.f));
    Look("trail-report");
    EXPECT_TRUE(Shows("than Legacy (avg frame time)."));
    _game->Tap("Report/Restart");
    _game->Wait(0.2f);
    EXPECT_TRUE(Shows("Procedural trails first"));
    _game->Tap("Row/Close");
    _game->Wait(0.5f);
    // Closing the tool has to take its scene away as well as its panel.
    EXPECT_FALSE(Scenes::Find(BenchmarkScenes::TrailsScene));
    Stop();
}

TEST_F(PerformanceToolJourney, TheEffectAnalyserMeasuresOneEffectAndWritesItsFourFiles) {
    Boot(1);
    Search("Effect");
    _game->Tap("Effect Performance Analyser/Button");
    _game->Wait(0.5f);
    _game->Tap("Next");
    EXPECT_TRUE(Shows("1_Respawn (2 / 8)"));
    _game->Tap("Measure");
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("VFX Performance Report"); }, 20.f));
    Look("effect-report");
    // An exact count, which holds only if the data directory had no reports before this
    // measurement.
    EXPECT_EQ(ReportFiles(), 4);
    Stop();
}

TEST_F(PerformanceToolJourney, TheClippingBenchmarkTimesBothClippers) {
    Boot(1);
    Search("Clipping");
    _game->Tap("Clipping Benchmark/Button");
    _game->Wait(0.5f);
    _game->Tap("Column/ClipAll");
    _game->Wait(0.2f);
    // The time varies from run to run, so only its label is matched; the path and point counts are
    // the same each time and are pinned.
    EXPECT_TRUE(Shows("ClipAll x100: "));
    EXPECT_TRUE(Shows("(paths: 1, points: 52)"));
    Stop();
}

} // namespace
} // namespace Corvel
