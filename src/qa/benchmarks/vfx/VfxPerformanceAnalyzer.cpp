/*
 * Measures how visual effects perform, entry by entry, from lists of test entries that the buttons
 * step through. A run hides the canvas, caps the frame rate, stages each effect and samples it
 * idle, active or both, then has the reporter write up the session. Runs are coroutines that
 * advance between frames, while OnUpdate feeds the reporter one sample call a frame. Whatever way
 * a run ends, EndRun must follow, since it restores the frame rate and the canvas. Prewarming goes
 * through the same staging world but measures nothing.
 */
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzer.h"

#include "core/logging/VandorLogger.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/async/Cancellation.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/FormatText.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/ColoredAreaOfEffectView.h"
#include "qa/benchmarks/BenchmarkStage.h"
#include "qa/benchmarks/vfx/VfxTestComponents.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr std::string_view Tag = "[VfxPerformanceAnalyzer] ";

using EffectInstances = std::vector<std::pair<Handle<Node>, Handle<ParticleEmitter>>>;

// Empty handles are passed over, so the list may hold instances that no longer exist.
void DestroyInstances(const EffectInstances& instances) {
    for (const auto& [instance, emitter] : instances) {
        if (instance) {
            Destroy(*instance);
        }
    }
}
constexpr float TwoPi = 6.2831855f;
constexpr float RadiansToDegrees = 57.29578f;
// Player 1's id with the zone tag: the stencil value of that player's zone.
constexpr int PlayerOneZoneStencil = 33;
constexpr float AreaOfEffectScale = 10.f;
// Used twice in a prewarm: once between creating the effects and playing them, and once before
// destroying them.
constexpr float PrewarmWaitSeconds = 0.1f;

/// Carries an effect round a circle for as long as the effect lives, one turn every 1 / speed seconds.
class VfxOrbit final : public Component {
public:
    // At 0.5 turns a second the period is 2 s. A negative speed gives a negative period, which
    // turns the effect the other way.
    VfxOrbit(Vector3 center, float radius, float turnsPerSecond, Vector3 eulerOffset, Vector3 axis)
        : _center(center), _radius(radius), _period(1.f / turnsPerSecond), _eulerOffset(eulerOffset), _axis(axis) {}

private:
    void OnUpdate() override {
        // Wrapping at the period keeps the elapsed time small, so a long run loses no float
        // precision. With a period of 2 s, 0.5 s is a quarter turn and puts the effect at the
        // center plus (0, radius).
        _elapsed = std::fmod(_elapsed + Time::UnscaledDelta(), _period);
        const float angle = _elapsed / _period * TwoPi;
        Owner().SetPosition(_center + Vector3(_radius * std::cos(angle), _radius * std::sin(angle), 0.f));
        // Position and rotation are overwritten each frame, so a pose set on the node before the
        // orbit began does not last.
        Owner().SetRotation(Euler(_eulerOffset + _axis * (angle * RadiansToDegrees)));
    }

    Vector3 _center;
    float _radius;
    float _period;
    Vector3 _eulerOffset;
    Vector3 _axis;
    float _elapsed = 0.f;
};

float MaxOf(const MinMaxValue& value) {
    return value.Max();
}

// Gives the part after the last slash: "effects/zone/Spark" becomes "Spark", and a key with no
// slash is returned whole.
std::string NameOfTemplate(const std::string& key) {
    const auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

} // namespace

// Throws on an empty template, so callers that may meet one have to check first, as LabelText
// does. The index keeps names distinct when two entries use the same template.
std::string VfxPerformanceAnalyzer::BuildEntryName(int entryIndex, const VfxTestEntry& entry) {
    if (entry.Template.empty()) {
        throw std::invalid_argument("The entry has no template.");
    }
    return FormatText("{0}_{1}", entryIndex, NameOfTemplate(entry.Template));
}

// The name carries the index from 0 but the counter runs from 1: the first of twelve entries, with
// template "effects/Spark", reads "0_Spark (1 / 12)" under the settings id.
std::string VfxPerformanceAnalyzer::LabelText() const {
    const VfxPerformanceAnalyzerSettings& settings = Settings();
    if (settings.TestEntries.empty()) {
        return "[" + settings.Id + "] No entries";
    }
    const VfxTestEntry& entry = settings.TestEntries[_currentIndex];
    const std::string name = entry.Template.empty() ? "(No prefab)" : BuildEntryName(_currentIndex, entry);
    return FormatText("[{0}]\n{1}{2} ({3} / {4})", settings.Id, name, entry.IsControl ? " [Control]" : "",
                      _currentIndex + 1, settings.TestEntries.size());
}

void VfxPerformanceAnalyzer::RefreshLabel() {
    if (_label) {
        _label->SetText(LabelText());
    }
}

// Each enabling makes a new reporter, so nothing is carried over from the one before.
void VfxPerformanceAnalyzer::OnEnable() {
    _previousButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_Previous);
    _nextButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_Next);
    _startButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_StartTest);
    _prewarmButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_Prewarm);
    _runSequentialButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_RunSequential);
    _previousSettingsButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_PreviousSettings);
    _nextSettingsButton->Clicked.Subscribe(this, &VfxPerformanceAnalyzer::Callback_NextSettings);
    _reporter = std::make_unique<VfxPerformanceReporter>();
    RefreshLabel();
}

// Also gives the frame rate back when the component is disabled in the middle of a run. A later
// EndRun is harmless, since RestoreFps acts only once for each capture.
void VfxPerformanceAnalyzer::OnDisable() {
    for (const Handle<Button>& button : {_previousButton, _nextButton, _startButton, _prewarmButton,
                                         _runSequentialButton, _previousSettingsButton, _nextSettingsButton}) {
        if (button) {
            button->Clicked.UnsubscribeAll(this);
        }
    }
    RestoreFps();
}

// Called on every frame, inside a measurement or not; MeasurePhase marks the stretch that counts
// with StartSampling and StopSampling.
void VfxPerformanceAnalyzer::OnUpdate() {
    if (_reporter) {
        _reporter->CaptureSample();
    }
}

void VfxPerformanceAnalyzer::Callback_Previous() {
    const int count = static_cast<int>(Settings().TestEntries.size());
    if (count == 0) {
        return;
    }
    // Adding count first keeps the left side from going negative, as % would then give -1 for
    // index 0. With five entries, 0 steps back to 4.
    _currentIndex = (_currentIndex - 1 + count) % count;
    RefreshLabel();
}

void VfxPerformanceAnalyzer::Callback_Next() {
    const int count = static_cast<int>(Settings().TestEntries.size());
    if (count == 0) {
        return;
    }
    _currentIndex = (_currentIndex + 1) % count;
    RefreshLabel();
}

void VfxPerformanceAnalyzer::Callback_PreviousSettings() {
    const int count = static_cast<int>(_settingsOptions.size());
    if (count == 0) {
        return;
    }
    _settingsIndex = (_settingsIndex - 1 + count) % count;
    // The other settings may hold fewer entries, so the old index could lie past their end.
    _currentIndex = 0;
    RefreshLabel();
}

void VfxPerformanceAnalyzer::Callback_NextSettings() {
    const int count = static_cast<int>(_settingsOptions.size());
    if (count == 0) {
        return;
    }
    _settingsIndex = (_settingsIndex + 1) % count;
    _currentIndex = 0;
    RefreshLabel();
}

// The task is left to run on its own; the lifetime token is what stops it when the component goes
// away.
void VfxPerformanceAnalyzer::Callback_StartTest() {
    RunTest(LifetimeToken()).Forget();
}

void VfxPerformanceAnalyzer::Callback_RunSequential() {
    RunAllSequential(LifetimeToken()).Forget();
}

void VfxPerformanceAnalyzer::Callback_Prewarm() {
    RunAllTestsInstantly(LifetimeToken()).Forget();
}

// Only the first call of a run records the frame rate. A sequential run switches between its run
// and pause rates many times, and recording each time would make RestoreFps bring back one of
// those instead of the original.
void VfxPerformanceAnalyzer::SetFps(int fps) {
    if (!_fpsCaptured) {
        _originalTargetFrameRate = Application::TargetFrameRate();
        _fpsCaptured = true;
    }
    // The desktop has no vertical-sync switch of its own: the cap alone paces the frames.
    Application::SetTargetFrameRate(std::max(fps, 1));
    VandorLogger::Log(FormatText("[VFXPerformanceAnalyzer] FPS = {0}", Application::TargetFrameRate()));
}

void VfxPerformanceAnalyzer::RestoreFps() {
    // The exchange clears the flag as it reads it, so a second call does nothing and the next
    // SetFps records afresh.
    if (!std::exchange(_fpsCaptured, false)) {
        return;
    }
    Application::SetTargetFrameRate(_originalTargetFrameRate);
}

// Hidden during a run, so that drawing the controls is not part of the measured frames.
void VfxPerformanceAnalyzer::SetCanvasShown(bool shown) {
    if (_canvas) {
        _canvas->SetActive(shown);
    }
}

// Returns -1 when no entry is flagged. The loop goes on past the first flagged entry only to warn
// about a second: with flags on 1 and 3 it warns at 3 and returns 1.
int VfxPerformanceAnalyzer::FindControlIndex() const {
    int control = -1;
    const std::vector<VfxTestEntry>& entries = Settings().TestEntries;
    for (int index = 0; index < std::ssize(entries); ++index) {
        if (!entries[index].IsControl) {
            continue;
        }
        if (control >= 0) {
            VandorLogger::LogWarning(std::string(Tag) + "Multiple entries flagged as control. Using the first one.");
            break;
        }
        control = index;
    }
    return control;
}

// An empty name and a child that is not found both fall back to the instance itself, so a misspelt
// name shows up as no error.
Node& VfxPerformanceAnalyzer::FindVfxRoot(Node& instanceRoot, const std::string& childName) {
    if (childName.empty()) {
        return instanceRoot;
    }
    const Handle<Node> found = instanceRoot.Find(childName);
    return found ? *found : instanceRoot;
}

// An emitter with any steady rate can emit until its duration ends; one with bursts alone stops at
// its latest burst. With a duration of 2 s and bursts at 0.3 and 0.8 s, the answer is 0.8 without
// a rate and 2 with one.
float VfxPerformanceAnalyzer::GetLastEmissionTime(const ParticleEmitter& emitter) {
    const ParticleEffect& effect = emitter.Effect();
    float last = MaxOf(effect.rateOverTime) > 0.f || MaxOf(effect.rateOverDistance) > 0.f ? effect.duration : 0.f;
    for (const ParticleBurst& burst : effect.bursts) {
        last = std::max(last, burst.time);
    }
    return last;
}

// Time until the last particle of the slowest emitter is gone, taking the longest delay and
// lifetime. A last emission at 0.8 s, a delay of 0.2 s and a lifetime of 1.5 s make 2.5 s. Looping
// emitters have no end and are left out, so an effect made only of those gives 0.
float VfxPerformanceAnalyzer::GetTotalDuration(Node& root) {
    float longest = 0.f;
    for (const Handle<ParticleEmitter>& emitter : root.GetAllInChildren<ParticleEmitter>()) {
        const ParticleEffect& effect = emitter->Effect();
        if (effect.loop || !effect.emitting) {
            continue;
        }
        longest = std::max(longest, GetLastEmissionTime(*emitter) + MaxOf(effect.delay) + MaxOf(effect.lifetime));
    }
    return longest;
}

// Exactly one of the two grounds is left active. The throw is reached only by a value that matches
// neither case.
void VfxPerformanceAnalyzer::ShowGround(GroundType ground) {
    switch (ground) {
    case GroundType::Zone:
    case GroundType::Playground:
        _zoneRenderer->Owner().SetActive(ground == GroundType::Zone);
        _playgroundRenderer->Owner().SetActive(ground == GroundType::Playground);
        return;
    }
    throw std::out_of_range("The ground is neither a zone nor the playground.");
}

// Throws when the template cannot be loaded. The caller owns the instance and has to destroy it.
Node& VfxPerformanceAnalyzer::Instantiate(const VfxTestEntry& entry) {
    const AssetHandle<TemplateAsset> handle = Assets::Load<TemplateAsset>(AssetReference(entry.Template));
    if (!handle.IsValid()) {
        throw std::runtime_error("No template for " + entry.Template);
    }
    Node& instance = handle.Result()->Instantiate(_stage->World());
    instance.SetLocalPosition(Vector3(0.f));
    instance.SetRotation({});
    // Recursive, because the effect's children are drawn by renderers of their own and need the
    // stage's layer too.
    instance.SetLayerRecursively(BenchmarkStage::StageLayer);
    return instance;
}

// Frames during the warm-up are not sampled, so the cost of starting the phase stays out of the
// result. The strings are taken by value because the coroutine still needs them after its waits.
// Cancelling during a wait leaves by exception, and no result is recorded.
Task<PhaseResult> VfxPerformanceAnalyzer::MeasurePhase(std::string entryName, std::string phase, float warmup,
                                                       float duration, CancellationToken token) {
    co_await Delay(warmup, token);
    _reporter->StartSampling();
    co_await Delay(duration, token);
    const PhaseResult result = _reporter->StopSampling();
    if (_reporter->IsSessionActive()) {
        _reporter->AddRawPhase(_reporter->CreatePhaseSnapshot(std::move(entryName), std::move(phase)));
    }
    co_return result;
}

// Creates the effect and looks up everything StartActive will need, but starts nothing itself, so
// the idle phase can measure the effect just standing there. Parts the entry lacks stay as empty
// handles.
VfxPerformanceAnalyzer::StagedEntry VfxPerformanceAnalyzer::Stage(const VfxTestEntry& entry,
                                                                  const VfxPerformanceAnalyzerSettings& settings) {
    Node& made = Instantiate(entry);
    StagedEntry staged{.Instance = made, .ActiveDuration = settings.ActiveDuration};
    staged.ZoneTester = made.Get<ZoneRoundingRendererTester>();
    if (const Handle<PlayerVfxInstanceView> view = made.Get<PlayerVfxInstanceView>()) {
        view->SetStencilRef(1);
    }
    Node& root = FindVfxRoot(made, entry.ParticleSystemChildName);
    // Inactive children are searched as well, here and below, since a part may stay switched off
    // until the active phase.
    staged.Emitter = root.GetInChildren<ParticleEmitter>(Search::IncludeInactive);
    // A tolerance rather than an exact comparison: a scale within about a millionth of 1 counts as
    // 1 and leaves the instance untouched, while 0.5 is applied.
    if (std::abs(entry.ParentScale - 1.f) > 1e-6f * std::max(1.f, std::abs(entry.ParentScale))) {
        made.SetLocalScale(Vector3(entry.ParentScale));
        if (const Handle<PlayerVfxInstanceView> view = root.Get<PlayerVfxInstanceView>()) {
            view->SetScaling(entry.ParentScale);
        }
    }
    if (entry.VfxType == VfxTestType::AttachedToPlayer && entry.UseWeirdRotation) {
        made.SetRotation(Euler({-90.f, 90.f, 90.f}));
    }
    // Replaces the duration from the settings with one worked out from the effect, so that each
    // effect is watched until its last particle has gone.
    if (settings.ActiveDurationFromParticleSystemDuration) {
        staged.ActiveDuration = GetTotalDuration(root);
    }
    staged.AreaOfEffect = made.GetInChildren<ColoredAreaOfEffectView>(Search::IncludeInactive);
    if (staged.AreaOfEffect) {
        staged.AreaOfEffect->Owner().SetLocalScale(Vector3(AreaOfEffectScale));
    }
    if (!entry.AnimatorStateName.empty()) {
        staged.Animated = made.GetInChildren<Animator>(Search::IncludeInactive);
    }
    if (entry.VfxType == VfxTestType::AttachedToPlayer) {
        // Always with Replace writes 33 wherever the ground is drawn, so the ground carries the
        // stencil value of player 1's zone.
        if (const Ref<Material>& ground = _zoneRenderer->GetMaterial()) {
            ground->SetStencil(PlayerOneZoneStencil, CompareFunction::Always, StencilOperation::Replace);
        }
    }
    return staged;
}

// Starts whichever parts Stage found. It must come after the idle phase, or that phase would
// measure a running effect.
void VfxPerformanceAnalyzer::StartActive(const StagedEntry& staged, const VfxTestEntry& entry,
                                         const VfxPerformanceAnalyzerSettings& settings) {
    if (staged.Emitter) {
        staged.Emitter->Play();
    }
    if (staged.AreaOfEffect) {
        staged.AreaOfEffect->Owner().SetActive(true);
    }
    if (staged.Animated) {
        staged.Animated->Play(AnimatorId(entry.AnimatorStateName));
    }
    if (staged.ZoneTester) {
        staged.ZoneTester->SetEnabled(true);
    }
    const bool attached = entry.VfxType == VfxTestType::AttachedToPlayer;
    // Only effects that belong to a player are moved. The circle is centered on where the instance
    // stands now, and the orbit goes when the instance is destroyed.
    if (staged.Instance && (attached || entry.VfxType == VfxTestType::Player)) {
        const bool weird = attached && entry.UseWeirdRotation;
        // In the rotated case the angle is taken off the x axis: (90, 90, 90) at the start, (0,
        // 90, 90) after a quarter turn, and (-90, 90, 90), the staged pose, after half a turn.
        staged.Instance->Add<VfxOrbit>(staged.Instance->Position(), settings.OrbitRadius, settings.OrbitSpeed,
                                       weird ? Vector3(90.f, 90.f, 90.f) : Vector3(0.f),
                                       weird ? Vector3(-1.f, 0.f, 0.f) : Vector3(0.f, 0.f, 1.f));
    }
}

// Runs one entry, or with no entry an empty control that measures the bare ground for the same
// phases. The entry is taken by value, so it outlives the waits.
Task<> VfxPerformanceAnalyzer::RunEntry(std::optional<VfxTestEntry> entry, int entryIndex, CancellationToken token) {
    // Copied, so that both phases use the same settings even if another set is selected during a
    // wait.
    const VfxPerformanceAnalyzerSettings settings = Settings();
    // The name comes before staging, so an entry with no template throws before any instance is
    // made.
    const std::string name = entry ? BuildEntryName(entryIndex, *entry) : std::string("(Control)");
    ShowGround(settings.Ground);
    const StagedEntry staged = entry ? Stage(*entry, settings) : StagedEntry{.ActiveDuration = settings.ActiveDuration};
    const std::string description = staged.Instance ? staged.Instance->Name() : std::string();

    EntryReport report{.Name = name};
    // Each phase is left out only when the mode names the other one, so a mode that names neither
    // runs both, idle first.
    if (settings.Mode != TestMode::Active) {
        VandorLogger::Log(FormatText("{0}Starting IDLE test for: {1}, ", Tag, description) +
                          FormatText("idleWarmupDuration = {0}, ", settings.IdleWarmupDuration) +
                          FormatText("idleDuration = {0}.", settings.IdleDuration));
        report.Idle = co_await MeasurePhase(name, "Idle", settings.IdleWarmupDuration, settings.IdleDuration, token);
    }
    if (settings.Mode != TestMode::Idle) {
        if (entry) {
            StartActive(staged, *entry, settings);
        }
        VandorLogger::Log(FormatText("{0}Starting ACTIVE test for: {1}, ", Tag, description) +
                          FormatText("activeWarmupDuration = {0}, ", settings.ActiveWarmupDuration) +
                          FormatText("activeDuration = {0}.", staged.ActiveDuration));
        report.Active =
            co_await MeasurePhase(name, "Active", settings.ActiveWarmupDuration, staged.ActiveDuration, token);
    }
    if (_reporter->IsSessionActive()) {
        _reporter->AddReport(std::move(report));
    }
    // Destroyed before the next entry is staged, so that its particles do not count toward that
    // entry's frames.
    if (staged.Instance) {
        Destroy(*staged.Instance);
    }
}

// Measures the selected entry alone. A failure puts the frame rate and canvas back and is then
// passed on, unlike in a sequential run, which logs it.
Task<> VfxPerformanceAnalyzer::RunTest(CancellationToken token) {
    const VfxPerformanceAnalyzerSettings settings = Settings();
    if (settings.TestEntries.empty()) {
        co_return;
    }
    SetCanvasShown(false);
    try {
        SetFps(settings.RunFps);
        _reporter->BeginSession(1);
        co_await RunEntry(settings.TestEntries[_currentIndex], _currentIndex, token);
        // -1 tells the reporter that this session has no control to compare with.
        _reporter->FinalizeReport(_metricsLabel.Get(), settings.Id, -1, settings.Mode);
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
}

// Runs the whole list as one session, with a pause at its own frame rate between entries. A
// failing entry ends the run, skipping the remaining entries and the final report.
Task<> VfxPerformanceAnalyzer::RunAllSequential(CancellationToken token) {
    const VfxPerformanceAnalyzerSettings settings = Settings();
    if (settings.TestEntries.empty()) {
        co_return;
    }
    SetCanvasShown(false);
    try {
        const int control = FindControlIndex();
        const int entries = static_cast<int>(settings.TestEntries.size());
        // Four entries without a control make five reports, since an empty control runs first.
        // With one of them flagged there are four.
        _reporter->BeginSession(entries + (control < 0 ? 1 : 0));
        if (control < 0) {
            SetFps(settings.RunFps);
            co_await RunEntry(std::nullopt, -1, token);
            SetFps(settings.PauseFps);
            co_await Delay(settings.PauseDuration, token);
        }
        for (int index = 0; index < entries; ++index) {
            SetFps(settings.RunFps);
            co_await RunEntry(settings.TestEntries[index], index, token);
            // There is no pause after the last entry, because nothing follows it.
            if (index + 1 < entries) {
                SetFps(settings.PauseFps);
                co_await Delay(settings.PauseDuration, token);
            }
        }
        // The empty control is the first report; a flagged entry's report sits at its own index.
        _reporter->FinalizeReport(_metricsLabel.Get(), settings.Id, control < 0 ? 0 : control, settings.Mode);
    } catch (const OperationCancelled&) {
        // Closing the scene ends the run; that is no failure.
        EndRun();
        throw;
    } catch (const std::exception& failure) {
        // Logged and not thrown again, so control falls through to the EndRun below.
        VandorLogger::LogError(std::string(Tag) + "The sequential run failed: " + failure.what());
    }
    EndRun();
}

// Creates and plays every effect at once, so that loading and first use happen before a real run.
// Entries without a template are skipped here, whereas in a measured run they throw.
Task<> VfxPerformanceAnalyzer::RunAllTestsInstantly(CancellationToken token) {
    const VfxPerformanceAnalyzerSettings settings = Settings();
    if (settings.TestEntries.empty()) {
        co_return;
    }
    SetCanvasShown(false);
    // Declared outside the try, so that both the failing and the normal path can destroy what was
    // made.
    EffectInstances instances;
    try {
        SetFps(settings.RunFps);
        for (const VfxTestEntry& entry : settings.TestEntries) {
            if (entry.Template.empty()) {
                continue;
            }
            Node& made = Instantiate(entry);
            Node& root = FindVfxRoot(made, entry.ParticleSystemChildName);
            instances.emplace_back(made, root.GetInChildren<ParticleEmitter>(Search::IncludeInactive));
        }
        co_await Delay(PrewarmWaitSeconds, token);
        for (const auto& [instance, emitter] : instances) {
            if (emitter) {
                emitter->Play();
            }
        }
        co_await Delay(PrewarmWaitSeconds, token);
    } catch (...) {
        DestroyInstances(instances);
        EndRun();
        throw;
    }
    DestroyInstances(instances);
    EndRun();
}

void VfxPerformanceAnalyzer::EndRun() {
    RestoreFps();
    SetCanvasShown(true);
}

} // namespace Corvel
