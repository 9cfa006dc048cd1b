#pragma once

#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/BackgroundCompiler.h"
#include "engine/render/device/DrawState.h"
#include "engine/render/device/GpuShader.h"
#include "engine/render/device/PipelineState.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvel {

/// The one door to OpenGL ES. Whoever makes the context current owns the device, and drops it before the context.
class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// Null while there is none.
    static GraphicsDevice* Current();
    /// The state that the device relies on in every context it or its helpers draw with; on the current context.
    static void SetContextDefaults();

    /// Here and below, no target means the screen.
    void Clear(RenderTexture* target, std::optional<Color> color, bool depthAndStencil);
    /// Draws in the order given, joining neighbours that differ only in their instance. `view` holds the camera's
    /// matrices and light.
    void Execute(RenderTexture* target, std::span<const Draw* const> draws, const PropertyBlock& view);
    void Compile(const Material& material);
    /// Where to get helper contexts from, asked once, at the next draw or `CompileAhead`. It may give none. A start
    /// sets it: the helpers made from the last source are let go, with what they still had to draw, and what the last
    /// start compiled ahead no longer counts. The device keeps what the start draws from then on, for the next one: a
    /// device that no start was set on, as in a headless process, keeps nothing.
    void SetHelperSource(std::function<std::vector<HelperContext>()> source);
    /// Draws each material once on the helper contexts, as it would be drawn on a quad into the target. Done at once
    /// with no helpers. The device holds the materials until then.
    CompileProgress CompileAhead(std::span<const Ref<Material>> materials, const RenderTexture& target);
    /// What the last start drew, which this one is likely to draw again: the helpers draw each of its first states,
    /// in their order and behind the draws that a frame waits for, as soon as there are any, and the later ones once
    /// the start has given all that it compiles ahead. A frame that draws one of them waits for the helpers rather
    /// than compile it too.
    void CompileStatesAhead(StartStates states);
    /// The start has given all that it compiles ahead: the later states of the last start follow, ahead of what is
    /// given from now on.
    void FinishCompilingAhead();
    /// What this start drew so far, once it has given all that it compiles ahead; nothing before then.
    const StartStates* StartStatesSoFar() const { return _hasGivenAllAhead ? &_startStates : nullptr; }
    /// Whether the start's states may still grow: there is a start, and its first states, or its later ones once it
    /// has given all, are fewer than the next start can use, and the later ones come in its first minutes.
    bool IsRecordingStart() const;
    /// Whether the driver's cache holds what the start draws: it has given all that it compiles ahead, and the helpers,
    /// if there were any, have drawn it. Its own draws compile on the main loop, into the same cache.
    bool HasCompiledAhead() const { return _hasGivenAllAhead && (!_compiler || _compiler->IsIdle()); }
    Bitmap ReadPixels(RenderTexture* target);
    /// Copies the screen into the window at an offset from its bottom left, with `surround` around it.
    void Present(int left, int bottom, Color surround);

    RenderStats TakeStats();

    /// Deletes one of the device's programs or textures on its context, which is current: at once, or, while a
    /// helper's job still binds it, once the compiler has let go of that job. Until then its name stays taken.
    void Delete(BackgroundCompiler::SharedName name);

private:
    RenderTexture& ScreenTarget();
    RenderTexture& OrScreen(RenderTexture* target) { return target != nullptr ? *target : ScreenTarget(); }
    /// Makes the background compiler from the helper source, once; false with no helpers.
    bool HasCompiler();
    void GiveStatesAhead(std::vector<DrawState> states);
    /// Draws on the helpers, side by side, each state that the device has not drawn with yet but the first, which the
    /// device draws itself meanwhile: a driver that compiles at a program's first draw with a state then compiles them
    /// several at once, and the device's own draws find them compiled.
    void CompileNewStatesAhead(std::span<const Draw* const> draws, const PropertyBlock& view);
    /// Holds the draw until the helpers have drawn its state.
    void WaitForHelpers(std::size_t drawIndex);
    void GatherInstances(std::span<const Draw* const> draws);
    void DrawInstances(const Draw& draw, std::size_t first, std::size_t count, const PropertyBlock& view);
    /// Answers whether the target had a wipe waiting.
    bool ForgetWipe(const RenderTexture& target);
    /// Deletes what waited for the helpers, and that no job binds any more.
    void DeleteLetGo();

    Ref<RenderTexture> _screen;
    /// Targets whose depth and stencil wait to be wiped until a draw into them uses either. A canvas over the scene
    /// seldom does, and in software each wipe writes every sample of the target.
    std::vector<Handle<RenderTexture>> _pendingWipes;
    RenderTexture* _target = nullptr;
    std::optional<PipelineState> _state;
    std::vector<DrawInstance> _instances;
    unsigned _instanceBuffer = 0;
    RenderStats _stats;
    std::function<std::vector<HelperContext>()> _helperSource;
    /// What `CompileAhead` was given, held until the helpers have drawn it: its caller need not wait for them.
    struct CompilingAhead {
        CompileProgress progress;
        std::vector<Ref<Material>> materials;
    };
    std::vector<CompilingAhead> _compilingAhead;
    std::unique_ptr<BackgroundCompiler> _compiler;
    /// Deleted while a helper's job bound it.
    std::vector<BackgroundCompiler::SharedName> _heldForHelpers;
    bool _hasGivenAllAhead = false;
    /// Each state drawn, or given to the helpers, by its key: with what the helpers still have to draw of it, if they
    /// were given it.
    std::unordered_map<std::string, std::shared_ptr<std::atomic<int>>, DrawState::KeyHash, std::equal_to<>> _drawStates;
    StartStates _statesAhead;
    /// What the helpers' jobs ahead sample, held for their names.
    std::vector<Ref<Texture>> _standIns;
    bool _keepsStart = false;
    std::chrono::steady_clock::time_point _laterRecordingEnds;
    StartStates _startStates;
    /// The keys of the states in `_startStates`.
    std::unordered_set<std::string, DrawState::KeyHash, std::equal_to<>> _recordedStates;
    /// Written anew for each draw, keeping their room: a draw whose state is known allocates nothing.
    std::string _stateKey;
    GpuShader::Prepared _prepared;
    /// By draw of the current `Execute`: what the helpers still have to draw of its state, or nothing.
    std::vector<std::shared_ptr<std::atomic<int>>> _pendingDraws;
};

} // namespace Corvel
