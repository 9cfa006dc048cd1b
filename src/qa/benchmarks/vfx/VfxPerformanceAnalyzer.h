#pragma once

#include "core/async/AsyncBehaviour.h"
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzerSettings.h"
#include "qa/benchmarks/vfx/VfxPerformanceReporter.h"

#include <memory>
#include <optional>
#include <vector>

namespace Corvel {

class Animator;
class BenchmarkStage;
class Button;
class ColoredAreaOfEffectView;
class Label;
class ParticleEmitter;
class Renderer;
class ZoneRoundingRendererTester;

/// A test scene that measures what each gameplay effect of a suite costs a frame: it makes the effect over a piece of
/// ground, samples frames while it sits idle and while it plays, and has the reporter compare it with a control.
class VfxPerformanceAnalyzer final : public AsyncBehaviour {
public:
    static Ref<VfxPerformanceAnalyzer> Build(Node& parent, std::vector<VfxPerformanceAnalyzerSettings> suites);

    const VfxPerformanceAnalyzerSettings& Settings() const { return _settingsOptions[_settingsIndex]; }
    int CurrentIndex() const { return _currentIndex; }
    std::string LabelText() const;

    void Callback_Previous();
    void Callback_Next();
    void Callback_PreviousSettings();
    void Callback_NextSettings();
    void Callback_StartTest();
    void Callback_RunSequential();
    void Callback_Prewarm();

    Task<> RunTest(CancellationToken token);
    Task<> RunAllSequential(CancellationToken token);
    Task<> RunAllTestsInstantly(CancellationToken token);
    /// Null for the empty control, which makes no effect at all.
    Task<> RunEntry(std::optional<VfxTestEntry> entry, int entryIndex, CancellationToken token);

    void SetFps(int fps);
    void RestoreFps();
    /// Back to the normal frame rate, with the analyser's canvas shown again.
    void EndRun();

    static std::string BuildEntryName(int entryIndex, const VfxTestEntry& entry);
    /// -1 for none; a second flagged entry is reported and passed over.
    int FindControlIndex() const;
    static Node& FindVfxRoot(Node& instanceRoot, const std::string& childName);
    /// How long the root's particles go on emitting and living, past looping ones; 0 when none qualifies.
    static float GetTotalDuration(Node& root);
    static float GetLastEmissionTime(const ParticleEmitter& emitter);

private:
    /// An effect made for a run, and the parts of it that its active phase starts.
    struct StagedEntry {
        Handle<Node> Instance;
        Handle<ParticleEmitter> Emitter;
        Handle<ColoredAreaOfEffectView> AreaOfEffect;
        Handle<Animator> Animated;
        Handle<ZoneRoundingRendererTester> ZoneTester;
        float ActiveDuration = 0.f;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void RefreshLabel();
    void SetCanvasShown(bool shown);
    void ShowGround(GroundType ground);
    Node& Instantiate(const VfxTestEntry& entry);
    StagedEntry Stage(const VfxTestEntry& entry, const VfxPerformanceAnalyzerSettings& settings);
    void StartActive(const StagedEntry& staged, const VfxTestEntry& entry,
                     const VfxPerformanceAnalyzerSettings& settings);
    Task<PhaseResult> MeasurePhase(std::string entryName, std::string phase, float warmup, float duration,
                                   CancellationToken token);

    int _currentIndex = 0;
    int _settingsIndex = 0;
    std::unique_ptr<VfxPerformanceReporter> _reporter;
    bool _fpsCaptured = false;
    int _originalTargetFrameRate = 0;
    std::vector<VfxPerformanceAnalyzerSettings> _settingsOptions;
    Handle<BenchmarkStage> _stage;
    Handle<Node> _canvas;
    Handle<Label> _label;
    Handle<Label> _metricsLabel;
    Handle<Button> _previousButton;
    Handle<Button> _nextButton;
    Handle<Button> _startButton;
    Handle<Button> _prewarmButton;
    Handle<Button> _runSequentialButton;
    Handle<Button> _previousSettingsButton;
    Handle<Button> _nextSettingsButton;
    Handle<Renderer> _zoneRenderer;
    Handle<Renderer> _playgroundRenderer;
};

} // namespace Corvel
