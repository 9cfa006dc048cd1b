/*
 * Paints the minimap's layers into a texture through a command list attached to the main camera,
 * in frames where a redraw has come due. Requests set flags; OnUpdate moves `_redraw` from
 * Requested to Due and, one update later, records the commands. RecordDrawCommands puts the state
 * back to Idle and restarts the clock that spaces out batched requests. RenderImmediate skips
 * these states and executes a list of its own.
 */
#include "gameplay/hud/minimap/MinimapRenderer.h"

#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/StripRenderer.h"
#include "engine/runtime/Time.h"
#include "features/devicetier/DeviceTier.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/zones/Zone.h"

namespace Corvel {

namespace {

// Least time between the last draw and one started by a batched request. After a draw at 10.0, a
// request at 10.1 waits for the first update at 10.5 or later, and is recorded in the update after
// that.
constexpr float BatchedRenderInterval = 0.5f;
constexpr int DefaultAntiAliasing = 2;
constexpr int HighTierAntiAliasing = 4;
constexpr int TextureSide = 256;

void DrawAll(CommandList& commands, const MinimapController::Renderers& renderers) {
    for (const auto& renderer : renderers) {
        if (!renderer || !renderer->IsActiveAndEnabled()) {
            continue;
        }
        // A mesh renderer that has no mesh is passed over, like empty handles and disabled
        // renderers.
        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer.Get()); mesh && mesh->GetMesh()) {
            commands.DrawRenderer(*mesh);
        } else if (auto* strip = dynamic_cast<StripRenderer*>(renderer.Get())) {
            commands.DrawRenderer(*strip);
        }
    }
}

} // namespace

// The layers are painted in order, so the texture needs neither depth nor stencil.
MinimapRenderer::MinimapRenderer(MinimapController& controller)
    : _minimapController(controller),
      _renderTexture(MakeRef<RenderTexture>(TextureSide, TextureSide, /*depthBits=*/0)),
      _commandBuffer(MakeRef<CommandList>()) {}

bool MinimapRenderer::IsDrawing() const {
    return !_commandBuffer->IsEmpty();
}

void MinimapRenderer::ApplyAntiAliasing() const {
    const int samples = DeviceTierHelper::PickInt(DefaultAntiAliasing, DefaultAntiAliasing, HighTierAntiAliasing);
    if (_renderTexture->Samples() != samples) {
        _renderTexture->SetSamples(samples);
    }
}

void MinimapRenderer::OnEnable() {
    ApplyAntiAliasing();
    _lastRenderTime = Time::Now();
    if (const auto camera = ServiceController::TryGet<MainCameraController>()) {
        _mainCamera = camera->GetCamera();
        _mainCamera->AddCommandList(_commandBuffer);
    }
}

void MinimapRenderer::OnDisable() {
    if (_mainCamera) {
        _mainCamera->RemoveCommandList(_commandBuffer);
    }
    _commandBuffer->Clear();
}

void MinimapRenderer::IssueRenderCommandOnNextFrame() {
    // The coming draw also shows what the batched request was for, so that request is dropped.
    _batchedDirty = false;
    // A draw that is due is not put off, or requests in every frame would starve it.
    if (_redraw == Redraw::Idle) {
        _redraw = Redraw::Requested;
    }
}

void MinimapRenderer::OnUpdate() {
    // The list stays attached to the camera between frames, so the last frame's commands must go
    // or they would run again. This also limits IsDrawing to the frame that recorded them.
    _commandBuffer->Clear();
    if (_batchedDirty && _redraw == Redraw::Idle && Time::Now() - _lastRenderTime >= BatchedRenderInterval) {
        _redraw = Redraw::Requested;
    }
    // The frame between lets a changed zone build its mesh.
    if (_redraw == Redraw::Requested) {
        _redraw = Redraw::Due;
    } else if (_redraw == Redraw::Due) {
        RecordDrawCommands(*_commandBuffer);
    }
}

void MinimapRenderer::RenderImmediate() {
    const auto commands = MakeRef<CommandList>();
    RecordDrawCommands(*commands);
    commands->Execute();
    // Drops a draw already recorded for this frame, as the picture has just been painted.
    _commandBuffer->Clear();
}

void MinimapRenderer::RecordDrawCommands(CommandList& commands) {
    using enum MinimapRendererObject;
    const MinimapController& map = *_minimapController;
    const auto [view, projection] = map.GetCameraMatrices();
    commands.SetTarget(_renderTexture);
    commands.ClearTarget(Colors::Clear);
    // The underline layer ignores the map's roll; the layers above it are drawn with the rolled
    // view.
    commands.SetViewProjection(map.UnrolledViewMatrix(), projection);
    DrawAll(commands, map.RenderersOf(CountryUnderline));
    commands.SetViewProjection(view, projection);
    for (const auto type : {Playground, Zone, Country, Item}) {
        DrawAll(commands, map.RenderersOf(type));
    }
    _batchedDirty = false;
    _redraw = Redraw::Idle;
    _lastRenderTime = Time::Now();
}

} // namespace Corvel
