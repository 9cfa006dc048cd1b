/*
 * Runs a pool of overlays that dissolve lost territory. The public Play methods differ in where
 * the look comes from and in whether the game mode matters, but all meet in Dissolve, which drops
 * what it cannot show, adds the mesh and radius, and plays the request on an overlay from
 * TakeOverlay. An overlay counts as playing while its node is active, so its own Return is enough
 * to free it for reuse.
 */
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "qa/autorun/AutoRunController.h"

namespace Corvel {
namespace {

constexpr int PoolPrewarmCount = 3;
constexpr std::size_t MinPoints = 3;

// Without the service this is false, and TakeOverlay then lets the pool grow as needed instead of
// cutting dissolves short.
bool IsAutoRun() {
    const auto autoRun = ServiceController::TryGet<AutoRunController>();
    return autoRun && (autoRun->AutoRunActive() || autoRun->AutoRunOnGameStart());
}

bool IsPlaying(const Handle<ZoneDissolveOverlay>& overlay) {
    return overlay->Owner().ActiveSelf();
}

} // namespace

void ZoneDestructionVfxController::OnServiceInitialize() {
    EventBus::GameFinishedAllModes.Subscribe(this, [this](GameMode mode) {
        if (mode == GameMode::Default || mode == GameMode::PartyMode) {
            StopAllDissolves();
        }
    });
    for (int i = 0; i < PoolPrewarmCount; ++i) {
        _overlays.emplace_back(ZoneDissolveOverlay::Build(Owner()));
    }
}

void ZoneDestructionVfxController::PlayBotDeathDissolve(ZoneBase& zone) {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    if (zones && zones->MainPlayer() && zone.ZoneRenderer()->GetMesh()) {
        PlayCutChunkDissolve(zone.ZonePoints(), zone, zones->MainPlayer()->Position2D());
    }
}

void ZoneDestructionVfxController::PlayCutChunkDissolve(PointSpan chunkPoints, ZoneBase& zone, Vector2 origin) {
    // PlayBotDeathDissolve goes through here as well, so this check limits both to the default
    // mode.
    if (GameManager::IsInDefaultMode()) {
        Dissolve(chunkPoints, {.Origin = origin,
                               .ZoneMaterial = zone.ZoneRenderer()->GetMaterial(),
                               .ZoneColor = zone.GetColor(),
                               .ShadowMaterial = zone.ShadowRenderer()->GetMaterial(),
                               .ShadowColor = zone.ShadowColor()});
    }
}

void ZoneDestructionVfxController::PlayDissolveFromContour(PointSpan contour, const Ref<Material>& zoneMaterial,
                                                           const ZoneHueShift& hueShift, Color zoneColor,
                                                           Color shadowColor, Vector2 origin) {
    // One material serves both layers here. The shade takes only its draw queue from it, and its
    // colour comes from `shadowColor`.
    Dissolve(contour, {.Origin = origin,
                       .ZoneMaterial = zoneMaterial,
                       .ZoneColor = zoneColor,
                       .ShadowMaterial = zoneMaterial,
                       .ShadowColor = shadowColor,
                       .HueShift = hueShift});
}

void ZoneDestructionVfxController::Dissolve(PointSpan outline, DissolveRequest request) {
    // These tests come before the mesh is built, so a piece out of view costs little.
    if (outline.size() < MinPoints || !request.ZoneMaterial ||
        !MainCameraVisibilityUtils::IsVisible(outline, SweepShader::ViewMargin)) {
        return;
    }
    request.Mesh = ZoneBase::CreateZoneMesh(outline);
    request.Radius = MeshUtils::CalculateMeshRadius(outline, request.Origin);
    // Checked before an overlay is taken, so a failed mesh neither ends a running dissolve nor
    // reorders the pool.
    if (request.Mesh) {
        TakeOverlay().Play(request);
    }
}

ZoneDissolveOverlay& ZoneDestructionVfxController::TakeOverlay() {
    // The first playing overlay is the one started longest ago, given the list's order. Return
    // switches its node off, so the count falls each round until at most 7 play and the new one
    // makes 8.
    while (IsAutoRun() && std::ranges::count_if(_overlays, IsPlaying) >= MaxConcurrentDissolves) {
        (*std::ranges::find_if(_overlays, IsPlaying))->Return();
    }
    if (const auto idle = std::ranges::find_if_not(_overlays, IsPlaying); idle != _overlays.end()) {
        // Moves the idle overlay to the end and keeps the others in order: with B idle, A B C
        // becomes A C B. A newly built one lands at the end too, so the result is at the back
        // either way.
        std::rotate(idle, idle + 1, _overlays.end());
    } else {
        _overlays.emplace_back(ZoneDissolveOverlay::Build(Owner()));
    }
    return *_overlays.back();
}

void ZoneDestructionVfxController::StopAllDissolves() {
    for (const Handle<ZoneDissolveOverlay>& overlay : _overlays) {
        overlay->Return();
    }
}

} // namespace Corvel
