/*
 * Draws lists of draws into render textures, shows or reads back the result, and has helper
 * contexts compile programs so that frames need not. Execute first looks through all its draws and
 * hands states it has not met to the helpers; then it joins equal neighbours into instanced calls,
 * waiting before a draw whose state a helper still works on. `_drawStates` ties this together: it
 * maps each known state to a counter that stays above zero while work is left, or to null when no
 * helper was asked. Names shared with the helpers are deleted through Delete, which holds back
 * those still bound.
 */
#include "engine/render/device/GraphicsDevice.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/device/GpuMesh.h"
#include "engine/render/device/GpuShader.h"
#include "engine/render/device/GpuTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Corvel {
namespace {

// Set while a device lives. Textures and shaders that die later find null here and leave their
// names alone.
GraphicsDevice* current = nullptr;

// A mirroring transform turns the triangles' winding round: a scale of (-1, 1, 1) has determinant
// -1, while (-1, -1, 1) is a mere rotation with determinant 1.
bool IsMirrored(const Draw& draw) {
    return glm::determinant(glm::mat3(draw.instance.transform)) < 0.f;
}

// No block and an empty block count as different, which at worst costs a join.
bool SameValues(const PropertyBlock* a, const PropertyBlock* b) {
    return a == b || (a != nullptr && b != nullptr && *a == *b);
}

// Joined draws share one set of uniforms, textures and pipeline state, so whatever feeds those
// must agree; only the instance data may differ.
bool CanJoin(const Draw& a, const Draw& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && a.texture == b.texture &&
           SameValues(a.properties, b.properties) && IsMirrored(a) == IsMirrored(b);
}

/// The first match comes within minutes of the start: what is first drawn after that, the next start need not compile
/// ahead, and its frames need not look for it.
constexpr std::chrono::minutes LongestLaterRecording{3};

/// Longer than any compile takes: helpers that stop answering must not hold the frame for ever.
constexpr std::chrono::seconds LongestCompileWait{10};
constexpr std::chrono::microseconds CompileWaitStep{250};

// A texture may be sampled by the very next draw, while the screen can wait until it is shown.
void FinishTexture(const RenderTexture* target) {
    // Null means the screen, which is resolved when Present or ReadPixels binds it for reading.
    if (target != nullptr) {
        GpuTexture::Of(*target).Resolve();
    }
}

} // namespace

GraphicsDevice::GraphicsDevice() {
    current = this;
    glGenBuffers(1, &_instanceBuffer);
    SetContextDefaults();
}

GraphicsDevice::~GraphicsDevice() {
    _compiler.reset();
    _standIns.clear();
    DeleteLetGo();
    _screen = nullptr;
    glDeleteBuffers(1, &_instanceBuffer);
    current = nullptr;
}

GraphicsDevice* GraphicsDevice::Current() {
    return current;
}

// A driver compiles a program again for a different dithering, so helpers must match the device.
void GraphicsDevice::SetContextDefaults() {
    // Rows of pixels are tightly packed. With the default of 4, a one-channel texture 5 wide would
    // be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    GpuMesh::SetAttributeDefaults();
}

RenderTexture& GraphicsDevice::ScreenTarget() {
    // A change of size makes a new texture, and the old picture goes with the old one.
    if (!_screen || _screen->Size() != Screen::Size()) {
        _screen = MakeRef<RenderTexture>(Screen::Width(), Screen::Height());
    }
    _screen->SetSamples(Rendering::AntiAliasing());
    return *_screen;
}

void GraphicsDevice::Clear(RenderTexture* target, std::optional<Color> color, bool depthAndStencil) {
    RenderTexture& surface = OrScreen(target);
    if (depthAndStencil) {
        // This wipe replaces one that still waits, which would otherwise be done a second time at
        // a later draw.
        ForgetWipe(surface);
    }
    if (!color) {
        // A wipe of depth and stencil alone is put off until DrawInstances meets a draw that uses
        // them; a pass without such a draw is spared it.
        if (depthAndStencil) {
            _pendingWipes.emplace_back(surface);
        }
        return;
    }
    GpuTexture::Of(surface).BindAsTarget();
    // The write masks also apply to a wipe.
    PipelineState().Apply(_state);
    // Colours in the target are premultiplied: (1, 0.5, 0) at alpha 0.5 is written as (0.5, 0.25,
    // 0, 0.5).
    glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
    glClear(GL_COLOR_BUFFER_BIT | (depthAndStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    FinishTexture(target);
}

void GraphicsDevice::Execute(RenderTexture* target, std::span<const Draw* const> draws, const PropertyBlock& view) {
    // Comes before the early return, so names that helpers have let go are deleted even when there
    // is nothing to draw.
    DeleteLetGo();
    if (draws.empty()) {
        return;
    }
    // Set before states are looked up, as the target is part of a state's key.
    _target = &OrScreen(target);
    std::erase_if(_compilingAhead, [](const CompilingAhead& each) { return each.progress.IsDone(); });
    CompileNewStatesAhead(draws, view);
    GatherInstances(draws);
    GpuTexture::Of(*_target).BindAsTarget();
    for (std::size_t first = 0; first < draws.size();) {
        std::size_t end = first + 1;
        // Only neighbours join, which keeps the order of drawing: A A B A becomes three calls, as
        // the last A must stay behind B.
        while (end < draws.size() && CanJoin(*draws[first], *draws[end])) {
            ++end;
        }
        // The joined draws share material, textures and pipeline, so the first one's wait serves
        // them all.
        WaitForHelpers(first);
        DrawInstances(*draws[first], first, end - first, view);
        first = end;
    }
    _target = nullptr;
    FinishTexture(target);
}

void GraphicsDevice::GatherInstances(std::span<const Draw* const> draws) {
    _instances.clear();
    for (const Draw* draw : draws) {
        // Instance i belongs to draw i, so a run of joined draws is a plain slice of this list.
        _instances.push_back(draw->instance);
    }
}

void GraphicsDevice::DrawInstances(const Draw& draw, std::size_t first, std::size_t count, const PropertyBlock& view) {
    const PropertyChain values(draw, view);
    // Without a program the whole run is left out, and is not counted either.
    if (!GpuShader::Use(*draw.material, values)) {
        return;
    }
    const PipelineState pipeline = PipelineState::From(values, IsMirrored(draw));
    // The order of the test matters: ForgetWipe takes the wipe off the list, so it may only be
    // asked once a draw really needs depth or stencil.
    if (pipeline.UsesDepthOrStencil() && ForgetWipe(*_target)) {
        // The default state lets the wipe write; the draw's own state follows it.
        PipelineState().Apply(_state);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    pipeline.Apply(_state);
    // Each draw's instances start the buffer. A software driver takes where they start for part of the program's state:
    // a material drawn at another place in the frame was compiled again, and its first frames hitched for it.
    const auto bytes = std::as_bytes(std::span(_instances).subspan(first, count));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Giving the buffer new storage lets the driver keep the old one for draws still under way,
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
    GpuMesh::Bind(*draw.mesh, _instanceBuffer);
    const SubMesh range = draw.mesh->GetSubMesh(draw.subMesh);
    // The start is in bytes: first index 6 lies at byte 24.
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            BufferOffset(range.firstIndex * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
    ++_stats.draws;
    // 36 indices drawn 10 times count as 120 triangles.
    _stats.triangles += range.indexCount / 3 * static_cast<int>(count);
}

// Tells whether a wipe was waiting for the target, and takes it off the list. Handles that have
// become empty are swept out along the way.
bool GraphicsDevice::ForgetWipe(const RenderTexture& target) {
    const auto isTarget = [&](const Handle<RenderTexture>& waiting) { return waiting.Get() == &target; };
    const bool waited = std::ranges::any_of(_pendingWipes, isTarget);
    std::erase_if(_pendingWipes, [&](const Handle<RenderTexture>& waiting) { return !waiting || isTarget(waiting); });
    return waited;
}

void GraphicsDevice::Compile(const Material& material) {
    // Looking up the program is what compiles it; the result is not needed. The main texture
    // variant follows from the material and the globals alone, as no draw adds a texture.
    GpuShader::Use(material, PropertyChain({.material = &material}, Rendering::Globals()));
}

void GraphicsDevice::SetHelperSource(std::function<std::vector<HelperContext>()> source) {
    // The old helpers go before the rest, so that DeleteLetGo can delete what they bound. All
    // known states are forgotten with them, since their counters stood for work of those helpers.
    _compiler.reset();
    DeleteLetGo();
    _compilingAhead.clear();
    _pendingDraws.clear();
    _drawStates.clear();
    _statesAhead = {};
    _startStates = {};
    _recordedStates.clear();
    _keepsStart = true;
    _hasGivenAllAhead = false;
    _helperSource = std::move(source);
}

// Makes the helpers at the first question, not when the source is set, and hands over states that
// were waiting for them.
bool GraphicsDevice::HasCompiler() {
    if (!_compiler && _helperSource) {
        // The source is cleared as it is called, so it is asked once, even if it offers no
        // helpers.
        if (std::vector<HelperContext> helpers = std::exchange(_helperSource, nullptr)(); !helpers.empty()) {
            _compiler = std::make_unique<BackgroundCompiler>(std::move(helpers));
        }
    }
    const bool hasHelpers = _compiler && _compiler->HasHelpers();
    if (hasHelpers && !_statesAhead.first.empty()) {
        GiveStatesAhead(std::exchange(_statesAhead.first, {}));
    }
    // The later states wait until FinishCompilingAhead has been called, so they do not compete
    // with the first ones.
    if (hasHelpers && _hasGivenAllAhead && !_statesAhead.later.empty()) {
        GiveStatesAhead(std::exchange(_statesAhead.later, {}));
    }
    return hasHelpers;
}

void GraphicsDevice::CompileStatesAhead(StartStates states) {
    // Only kept here; HasCompiler hands them over once there are helpers.
    _statesAhead = std::move(states);
}

void GraphicsDevice::FinishCompilingAhead() {
    // Only the first call starts the clock; another one does not prolong the recording.
    if (!_hasGivenAllAhead) {
        _laterRecordingEnds = std::chrono::steady_clock::now() + LongestLaterRecording;
    }
    _hasGivenAllAhead = true;
    // Does not create helpers. If there are none yet, the later states stay put and HasCompiler
    // gives them away.
    if (_compiler && _compiler->HasHelpers()) {
        GiveStatesAhead(std::exchange(_statesAhead.later, {}));
    }
}

void GraphicsDevice::GiveStatesAhead(std::vector<DrawState> states) {
    std::unordered_map<std::string, Ref<Texture>> standIns;
    for (const DrawState& state : states) {
        const Ref<Shader> shader = Shader::Find(state.shader);
        state.WriteKey(_stateKey, *shader);
        const auto [known, isNew] = _drawStates.try_emplace(_stateKey);
        if (!isNew) {
            continue;
        }
        std::vector<Ref<Texture>> textures;
        for (const DrawState::Sampled& sampled : state.textures) {
            // A state with nothing but this texture serves to turn its description into a key.
            const DrawState sampledOnly{.textures = {sampled}};
            Ref<Texture>& standIn = standIns[sampledOnly.ToText()];
            if (!standIn) {
                // `_standIns` owns them beyond this call, as the helpers receive only names.
                standIn = _standIns.emplace_back(sampled.MakeStandIn());
            }
            textures.push_back(standIn);
        }
        const GpuShader::Prepared prepared =
            GpuShader::Prepare(*shader, state.KeywordBits(*shader), state.textured, textures);
        // The state stays known with a null counter: it is not tried again, and no draw waits for
        // it.
        if (prepared.program == 0) {
            continue;
        }
        known->second = std::make_shared<std::atomic<int>>(1);
        _compiler->Add({.program = prepared.program,
                        .textures = prepared.textures,
                        .pipeline = state.pipeline,
                        .mesh = state.Triangle(),
                        .samples = state.samples,
                        .depth = state.depth,
                        .left = known->second});
    }
}

bool GraphicsDevice::IsRecordingStart() const {
    if (!_keepsStart) {
        return false;
    }
    // Each of the two lists has its own limit, and the later one also a deadline.
    if (!_hasGivenAllAhead) {
        return _startStates.first.size() < StartStates::MostFirst;
    }
    return _startStates.later.size() < StartStates::MostLater && std::chrono::steady_clock::now() < _laterRecordingEnds;
}

void GraphicsDevice::CompileNewStatesAhead(std::span<const Draw* const> draws, const PropertyBlock& view) {
    _pendingDraws.clear();
    // Asked before any lookup, because it may add the states given ahead to `_drawStates`.
    const bool hasHelpers = HasCompiler();
    const bool isRecording = IsRecordingStart();
    if (!hasHelpers && !isRecording) {
        return;
    }
    // One entry for each draw, null where there is nothing to wait for. After the early return
    // above the list is empty, which WaitForHelpers takes the same way.
    _pendingDraws.resize(draws.size());
    // The device compiles the first new state itself, at its draw, while the helpers compile the others.
    bool isFirst = true;
    for (std::size_t index = 0; index < draws.size(); ++index) {
        const Draw& draw = *draws[index];
        const PropertyChain values(draw, view);
        GpuShader::Prepare(*draw.material, values, _prepared);
        if (_prepared.program == 0) {
            continue;
        }
        const PipelineState pipeline = PipelineState::From(values, IsMirrored(draw));
        DrawState::WriteKey(_stateKey, *draw.material, _prepared.textured, _prepared.sampled, pipeline, *draw.mesh,
                            *_target);
        auto known = _drawStates.find(std::string_view(_stateKey));
        const bool isNew = known == _drawStates.end();
        if (isNew) {
            // Null until a helper gets the work, so a later draw with this state does not count as
            // new or pending.
            known = _drawStates.emplace(_stateKey, nullptr).first;
        }
        // Asked again for each draw, since the list may fill up during the loop. `_recordedStates`
        // is separate from `_drawStates` so that states compiled ahead are recorded as well once
        // they are drawn.
        if (isRecording && IsRecordingStart() && !_recordedStates.contains(known->first)) {
            _recordedStates.insert(known->first);
            (_hasGivenAllAhead ? _startStates.later : _startStates.first)
                .push_back(DrawState::Of(*draw.material, _prepared.textured, _prepared.sampled, pipeline, *draw.mesh,
                                         *_target));
        }
        if (!isNew) {
            // Given to the helpers by an earlier frame or ahead: the draw waits for them rather than compile it too,
            // unless it is the frame's first and none has begun it.
            const bool isPending = known->second && known->second->load() > 0;
            if (isPending && !(isFirst && _compiler->Withdraw(known->second))) {
                _pendingDraws[index] = known->second;
            } else if (isPending) {
                // Taken back from the helpers: the device compiles this one, which uses up its
                // turn.
                isFirst = false;
            }
            continue;
        }
        // With new states A, B and C, A is left to the device while B and C go on to the helpers.
        // Without helpers the loop only records.
        if (!hasHelpers || std::exchange(isFirst, false)) {
            continue;
        }
        // One counter is shared by the helpers' job, the known state and this draw, and lives as
        // long as the last of them.
        known->second = std::make_shared<std::atomic<int>>(1);
        _pendingDraws[index] = known->second;
        _compiler->AddFirst({.program = _prepared.program,
                             .textures = _prepared.textures,
                             .pipeline = pipeline,
                             .mesh = GpuMesh::Copy::FirstTriangleOf(*draw.mesh, draw.subMesh),
                             .samples = _target->Samples(),
                             .depth = _target->HasDepth(),
                             .left = known->second});
    }
}

void GraphicsDevice::WaitForHelpers(std::size_t drawIndex) {
    if (drawIndex >= _pendingDraws.size() || !_pendingDraws[drawIndex]) {
        return;
    }
    const std::atomic<int>& left = *_pendingDraws[drawIndex];
    const auto until = std::chrono::steady_clock::now() + LongestCompileWait;
    // When time runs out the draw goes ahead anyway, and the device does whatever compiling is
    // left.
    while (left.load() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(CompileWaitStep);
    }
}

CompileProgress GraphicsDevice::CompileAhead(std::span<const Ref<Material>> materials, const RenderTexture& target) {
    // Asked before the first frame, the helpers are made here.
    if (materials.empty() || !HasCompiler()) {
        return {};
    }
    std::erase_if(_compilingAhead, [](const CompilingAhead& each) { return each.progress.IsDone(); });
    // The counter starts at the full number before any job is added, so it cannot reach zero while
    // jobs are still being handed out.
    const auto left = std::make_shared<std::atomic<int>>(static_cast<int>(materials.size()));
    const GpuMesh::Copy quad = GpuMesh::Copy::Of(*Mesh::Quad(), 0);
    for (const Ref<Material>& material : materials) {
        const PropertyChain values({.mesh = Mesh::Quad().Get(), .material = material.Get()}, Rendering::Globals());
        const GpuShader::Prepared prepared = GpuShader::Prepare(*material, values);
        if (prepared.program == 0) {
            // A material without a program counts as finished, or the progress would never end.
            left->fetch_sub(1);
            continue;
        }
        _compiler->Add({.program = prepared.program,
                        .textures = prepared.textures,
                        .pipeline = PipelineState::From(values, /*mirrored=*/false),
                        .mesh = quad,
                        .samples = target.Samples(),
                        .depth = target.HasDepth(),
                        .left = left});
    }
    const CompileProgress progress(left);
    if (!progress.IsDone()) {
        // Holds on to the materials until the work is done; Execute or the next call here lets go
        // of finished entries.
        _compilingAhead.push_back({progress, {materials.begin(), materials.end()}});
    }
    return progress;
}

Bitmap GraphicsDevice::ReadPixels(RenderTexture* target) {
    const RenderTexture& source = OrScreen(target);
    GpuTexture::Of(source).BindForReading();
    Bitmap picture(source.Width(), source.Height());
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    // OpenGL returns the bottom row first.
    picture.FlipRows();
    if (target == nullptr) {
        // Blending leaves any alpha on the screen's texture, but a picture of the screen is
        // opaque. A render texture keeps its alpha.
        for (Color32& pixel : picture.pixels) {
            pixel.a = 255;
        }
    }
    return picture;
}

void GraphicsDevice::Present(int left, int bottom, Color surround) {
    const RenderTexture& screen = ScreenTarget();
    GpuTexture::Of(screen).BindForReading();
    // Comes after BindForReading, whose resolve binds a draw framebuffer of its own. The screen's
    // texture stays bound for reading.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    PipelineState().Apply(_state);
    glClearColor(surround.r, surround.g, surround.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Copies pixel for pixel, without scaling: a screen 1280 wide at left 320 ends at 1600, and
    // the surround shows beside it.
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), left, bottom, left + screen.Width(),
                      bottom + screen.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GraphicsDevice::Delete(BackgroundCompiler::SharedName name) {
    if (_compiler && _compiler->Binds(name)) {
        _heldForHelpers.push_back(name);
    } else if (name.kind == BackgroundCompiler::SharedName::Kind::Program) {
        glDeleteProgram(name.name);
    } else {
        glDeleteTextures(1, &name.name);
    }
}

void GraphicsDevice::DeleteLetGo() {
    if (_heldForHelpers.empty()) {
        return;
    }
    // Takes the list away first, because Delete puts names that are still bound back into
    // `_heldForHelpers` during the loop.
    std::vector<BackgroundCompiler::SharedName> held = std::exchange(_heldForHelpers, {});
    for (const BackgroundCompiler::SharedName name : held) {
        Delete(name);
    }
}

RenderStats GraphicsDevice::TakeStats() {
    // Counts start again from zero, so each call covers what was drawn since the one before.
    return std::exchange(_stats, {});
}

} // namespace Corvel
