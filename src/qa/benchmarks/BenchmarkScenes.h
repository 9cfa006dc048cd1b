#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string_view>

namespace Corvel {

/// The test scenes that measure one part of the game on its own: effects, trails and polygon clipping. Each lays
/// itself over the game and unloads itself when closed. The debug menu's "Test Scenes" section opens them.
class BenchmarkScenes final : public Object, public IService, public IDebuggable {
public:
    static constexpr std::string_view EffectsScene = "VfxPerformanceAnalyzer";
    static constexpr std::string_view TrailsScene = "TrailBenchmark";
    static constexpr std::string_view ClippingScene = "Clipper2NativeLibTester";

    static void Register();
    /// Closes the debug menu; does nothing while the scene is open already.
    static void Open(std::string_view scene);

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
};

} // namespace Corvel
