/*
 * Ties three scene names to the builders that fill their root nodes: Register supplies the
 * builders, and the buttons of the debug menu hand the same names to Open.
 */
#include "qa/benchmarks/BenchmarkScenes.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "engine/scene/Scenes.h"
#include "qa/benchmarks/Clipper2NativeLibTester.h"
#include "qa/benchmarks/trails/TrailBenchmarkController.h"
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzer.h"
#include "qa/benchmarks/vfx/VfxTestTemplates.h"
#include "sdk/QuorvinTallixBehaviour.h"

namespace Corvel {

void BenchmarkScenes::Register() {
    VfxTestTemplates::Register();
    // The settings are fetched inside the builder, so they are read when the scene is built and
    // not at registration.
    Scenes::Register(std::string(EffectsScene), [](Node& root) {
        VfxPerformanceAnalyzer::Build(root, VfxPerformanceAnalyzerSettings::Shipped());
    });
    Scenes::Register(std::string(TrailsScene), [](Node& root) { TrailBenchmarkController::Build(root); });
    Scenes::Register(std::string(ClippingScene), [](Node& root) { Clipper2NativeLibTester::Build(root); });
}

void BenchmarkScenes::Open(std::string_view scene) {
    // Comes before the check, so the menu closes even when the scene is already open.
    Sdk::QuorvinTallixBehaviour::CloseDebugger();
    if (!Scenes::Find(scene)) {
        Scenes::LoadAsync(std::string(scene)).Forget();
    }
}

void BenchmarkScenes::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Test Scenes");
}

void BenchmarkScenes::DrawDebuggerMenu(FieldGroup& group) {
    // The buttons call the static Open and capture nothing, so they hold no reference to this
    // service.
    group.ButtonField("Effect Performance Analyser", [] { Open(EffectsScene); });
    group.ButtonField("Trail Benchmark", [] { Open(TrailsScene); });
    group.ButtonField("Clipping Benchmark", [] { Open(ClippingScene); });
}

} // namespace Corvel
