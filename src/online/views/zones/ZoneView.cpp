/*
 * Draws one zone of the online match: its surface, the sweep over newly won ground, a patch for a
 * predicted capture, and the effects of theft and cutting. Event handlers mostly set dirty flags
 * and store contours, and OnLateUpdateView turns them into meshes, so several changes in one frame
 * cost one rebuild. The surface comes from the verified frame; the patch comes from the predicted
 * one and goes when the verified frames catch up or its time runs out. Materials load
 * asynchronously, so the introduction waits until mesh, material and spawn are all ready.
 * OnDeactivate returns the view to a reusable state.
 */
#include "online/views/zones/ZoneView.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/zones/look/CreatedAreaView.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "gameplay/vfx/zones/ZoneTransitionVfxController.h"
#include "online/lobby/PartyPlayground.h"
#include "online/simulation/Frame.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/zones/ZoneCapture.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinViewConfig.h"
#include "utils/geometry/StencilFlags.h"

#include <fmt/format.h>

#include <set>

namespace Corvel::Online {

using namespace Simulation;

namespace {

/// The games whose team-battle zones have swollen in already, by player; a new game starts afresh.
struct TeamBattleIntroductions {
    // Serves only to tell one game from another by address.
    const void* Game = nullptr;
    std::set<std::uint64_t> Players;
};

TeamBattleIntroductions& Introductions() {
    // Outlives the single views, so a player whose zone view is created again in the same game
    // does not get a second introduction.
    static TeamBattleIntroductions introductions;
    return introductions;
}

std::vector<Vector2> ToPlain(Simulation::PointSpan points) {
    std::vector<Vector2> plain;
    plain.reserve(points.size());
    for (const FixedVector2 point : points) {
        // Uses the plain view mapping, without the party playground that MapToVisual takes into
        // account.
        plain.push_back(ViewUtils::ToView(point));
    }
    return plain;
}

} // namespace

void ZoneView::Wire(Handle<Corvel::ZoneView> look, Handle<CreatedAreaView> createdArea, Handle<MeshRenderer> patch) {
    _look = std::move(look);
    _createdArea = std::move(createdArea);
    // The first rig holds the created area that was wired in. OnDeactivate relies on this place:
    // it keeps rig 0 and destroys the rest.
    _sweepRigs = {{_createdArea, {}}};
    _patch = std::move(patch);
}

// A twin's colour goes first, then the main colour of a plain material, then the skin's own. A
// null material falls through to the skin's colour.
Color ZoneView::GetFillColor(const Material* zoneMaterial, const SkinModel& skin, int skinVariant) {
    if (skinVariant > 0) {
        return skin.TwinColors(skinVariant).Zone;
    }
    // With a texture or the COMPLEX_ON keyword, the main colour alone does not tell how the zone
    // looks.
    if (zoneMaterial && !zoneMaterial->GetTexture(ShaderProperty::MainTexture) &&
        !zoneMaterial->IsKeywordEnabled("COMPLEX_ON")) {
        return zoneMaterial->MainColor();
    }
    return skin.ZoneColor();
}

Color ZoneView::PaleForPatch(Color color) {
    // Moves each channel, alpha included, part of the way to 1. A blend of 0.5 would turn 0.2 into
    // 0.6, while 1 stays 1.
    const auto pale = [](float channel) { return channel + (1.f - channel) * PatchPaleBlend; };
    return {pale(color.r), pale(color.g), pale(color.b), pale(color.a)};
}

bool ZoneView::IsTeamZone() const {
    const Frame* verified = VerifiedFrame();
    // Exists is asked before Has because the entity may be gone from the verified frame while its
    // view is still here.
    return verified && verified->Exists(Entity()) && verified->Has<ZoneTeam>(Entity());
}

Handle<MeshRenderer> ZoneView::CreatedMeshRenderer() const {
    // Null when the last started rig has no view.
    return _lastStartedRig < _sweepRigs.size() && _sweepRigs[_lastStartedRig].View
               ? _sweepRigs[_lastStartedRig].View->Top()
               : nullptr;
}

void ZoneView::MapToVisual(Simulation::PointSpan points, std::vector<Vector2>& mapped) const {
    // The caller's buffer is refilled, so _visualPoints can keep its capacity from one build to
    // the next.
    mapped.clear();
    mapped.reserve(points.size());
    const auto& playground = _partyPlayground.TryGet();
    for (const FixedVector2 point : points) {
        mapped.push_back(playground ? playground->ToVisual(point) : ViewUtils::ToView(point));
    }
}

void ZoneView::OnActivate(const Frame& frame) {
    // True unless a load starts below; otherwise a zone with no skin to load would hold its
    // introduction back for good.
    _introductionInflateMaterialsReady = true;
    if (const auto* link = frame.TryGet<PlayerEntityLink>(Entity())) {
        const Simulation::Entity owner = link->PlayerEntity;
        _applyAlternativeVisuals = frame.Has<DuplicatedSkin>(owner);
        _isLocalPlayer = EntityHelpers::IsLocalPlayer(frame, owner);
        _introductionInflatePending = frame.Has<SpawnState>(owner);
        if (_introductionInflatePending && frame.Config().IsTeamBattle()) {
            TeamBattleIntroductions& introductions = Introductions();
            // Another game than the last one empties the set, so each player may be introduced
            // again.
            if (introductions.Game != Game()) {
                introductions = {Game(), {}};
            }
            // The insertion succeeds once per player and game; a later activation finds the key
            // present and skips the introduction.
            _introductionInflatePending = introductions.Players.insert(owner.Packed()).second;
        }
        const auto* skin = frame.TryGet<Simulation::Skin>(owner);
        const auto skins = ServiceController::TryGet<SkinController>();
        if (skin && skins) {
            const auto* id = frame.TryGet<PlayerId>(owner);
            const int slot = id && _stencilIds.TryGet() ? _stencilIds->GetSlot(id->Value) : 0;
            // Lowered before the load starts, because ApplyMaterial raises it. Lowering it
            // afterwards could undo a load that finished at once.
            _introductionInflateMaterialsReady = false;
            LoadZoneMaterial(skins->GetSkinById(skin->SkinId.View()), std::string(skin->OutfitId.View()), slot,
                             _materialAsyncWatcher.InitTokenSource(LifetimeToken()))
                .Forget();
        }
    } else if (const auto* team = frame.TryGet<ZoneTeam>(Entity())) {
        // A zone that belongs to a team and not to a player has no skin to wait for, so it gets
        // its flat team material at once.
        ApplyMaterial(nullptr, *ServiceController::Get<SkinController>()->GetSkinById({}), team->TeamId + 1);
    }
    _mainMeshDirty = true;
    Subscribe<EventOnZoneChanged>([this](const EventOnZoneChanged& change) { OnZoneChanged(change); });
    Subscribe<EventOnZoneStolen>([this](const EventOnZoneStolen& stolen) { OnZoneStolen(stolen); });
    Subscribe<EventOnZoneChunkCut>([this](const EventOnZoneChunkCut& cut) { OnZoneChunkCut(cut); });
    Subscribe<EventPredictedDeath>([this](const EventPredictedDeath& death) { DeathPredicted(death.Player); });
    Subscribe<EventPredictedZoneClose>([this](const EventPredictedZoneClose& close) { ZoneClosePredicted(close); });
    Subscribe<EventOnDuplicatedSkinFound>(
        [this](const EventOnDuplicatedSkinFound& found) { OnDuplicatedSkinFound(found.Player, found.OtherPlayer); });
    if (const auto& playground = _partyPlayground.TryGet()) {
        // The playground changes how points map to the view, so the surface must be built again
        // when its up direction changes.
        playground->ViewUpChanged.Subscribe(this, [this] { _mainMeshDirty = true; });
    }
    if (const auto minimap = ServiceController::TryGet<MinimapController>(); minimap && _look) {
        minimap->AddRenderer(_look->Fill(), MinimapRendererObject::Zone);
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

// Changes

void ZoneView::OnZoneChanged(const EventOnZoneChanged& change) {
    // The event may concern another zone, so each handler compares the entity first.
    if (change.ZoneEntity != Entity()) {
        return;
    }
    if (_predictedDeath.IsDeathVisualsSet) {
        // A change to the zone ends the predicted death and brings its parts back into view.
        _predictedDeath.Reset();
        SetVisibility(true);
    }
    if (!change.IsZoneIncreased && IsTeamZone()) {
        // Runs before the new contour is stored below, so only earlier captures are tested against
        // the shrunken outline.
        InvalidateRevealsOverLostTerritory();
    }
    _mainMeshDirty = true;
    bool fromOwnClose = false;
    if (!change.CreatedZonePoints.empty()) {
        fromOwnClose = true;
        if (_createdMeshDirty && !_pendingCreatedZonePoints.empty()) {
            // A second capture before the next late update is merged with the waiting one, so that
            // a single sweep covers both.
            PointList united = LockstepClipper::Points64ToFixedVector2(
                LockstepClipper::Union(_pendingCreatedZonePoints, change.CreatedZonePoints));
            // Fewer than three points make no area; the contour already waiting is then kept.
            if (united.size() > 2) {
                _pendingCreatedZonePoints = std::move(united);
            }
        } else {
            _createdMeshDirty = true;
            _pendingCreatedZonePoints = change.CreatedZonePoints;
        }
        if (!change.TrailPoints.empty()) {
            // The latest trail replaces the earlier one, while an event without a trail leaves it
            // in place.
            _pendingTrailPoints = change.TrailPoints;
        }
    }
    HidePredictedMeshPatch(fromOwnClose);
}

void ZoneView::OnUpdateView() {
    if (_predictedPatchFrame > 0) {
        // Run on every update while a patch is up, so that its time limit works even when no zone
        // event arrives.
        HidePredictedMeshPatch(/*fromOwnClose=*/false);
    }
    const Frame* verified = VerifiedFrame();
    const auto* link = verified ? verified->TryGet<PlayerEntityLink>(Entity()) : nullptr;
    // An owner who is still active in the verified frame shows that the death was wrongly
    // predicted.
    if (link && verified->Has<ActiveState>(link->PlayerEntity) && _predictedDeath.IsMispredicted(verified->Number())) {
        _predictedDeath.Reset();
        SetVisibility(true);
    }
}

void ZoneView::OnLateUpdateView() {
    // The flag is cleared before the build, so a change marked during the build is kept for the
    // next frame.
    if (std::exchange(_mainMeshDirty, false)) {
        BuildSurface();
    }
    if (std::exchange(_createdMeshDirty, false) && !_pendingCreatedZonePoints.empty()) {
        AnimateCreatedZone(_pendingCreatedZonePoints, _pendingTrailPoints);
    }
    // Cleared even when nothing was animated, so that an old contour cannot join a later capture.
    _pendingCreatedZonePoints.clear();
    _pendingTrailPoints.clear();
}

// Each failed check clears the surface, so an outdated shape does not stay on screen. Without a
// verified frame or a look, the surface is left as it is.
void ZoneView::BuildSurface() {
    const Frame* verified = VerifiedFrame();
    if (!verified || !_look) {
        return;
    }
    const Simulation::PointSpan points = verified->ZonesGrid().GetPoints(Entity());
    const auto clear = [this] {
        _look->Clear();
        _hasSurface = false;
    };
    if (!verified->ZonesGrid().ContainsPath(Entity())) {
        VandorLogger::LogWarning(fmt::format("Unable to generate zone mesh for {}.", Entity().Index),
                                 LogCategory::Multiplayer);
        return clear();
    }
    if (!ZoneUtils::AreZonePointsValid(points)) {
        // A destroyed zone or an empty path is expected to have no valid points, so it is cleared
        // without a warning.
        if (!verified->Has<Destroyed>(Entity()) && !points.empty()) {
            VandorLogger::LogWarning(
                fmt::format("Unable to generate zone mesh for {}. Points invalid.", Entity().Index),
                LogCategory::Multiplayer);
        }
        return clear();
    }
    MapToVisual(points, _visualPoints);
    // The sign of the area depends on the winding of the points, hence the absolute value.
    if (std::abs(MathUtils::GetPolygonSurface(_visualPoints)) < MinPolygonArea) {
        VandorLogger::LogWarning(fmt::format("Zone mesh for {} skipped: area below safe threshold.", Entity().Index),
                                 LogCategory::Multiplayer);
        return clear();
    }
    const Rect rect = Rect::Around(_visualPoints);
    const Bounds bounds = Bounds::FromCenter(ToVector3(rect.Center()), ToVector3(rect.Size()));
    if (!_look->Show(_visualPoints, bounds)) {
        VandorLogger::LogWarning(fmt::format("Failed to create mesh for zone. Points: ({})", _visualPoints.size()),
                                 LogCategory::Multiplayer);
        return clear();
    }
    _hasSurface = true;
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::Batched);
    }
    // One of the conditions of the introduction, which plays here if the others were met earlier.
    _introductionInflateMeshReady = true;
    TryPlayPendingIntroductionInflate();
}

void ZoneView::AnimateCreatedZone(const PointList& created, const PointList& trail) {
    if (created.size() <= 2 || !_createdArea) {
        return;
    }
    std::vector<Vector2> mapped;
    MapToVisual(created, mapped);
    // Tested again after the mapping, as a valid contour may still cover too little area to draw.
    if (mapped.size() < 3 || std::abs(MathUtils::GetPolygonSurface(mapped)) < MinPolygonArea) {
        if (!IsTeamZone()) {
            // An ordinary zone has a single rig, whose older sweep ends here. A team zone lets its
            // running sweeps finish.
            _createdArea->Stop();
        }
        return;
    }
    const auto creation = ServiceController::TryGet<ZoneCreationController>();
    const std::vector<Vector2> sweepLine = ToPlain(trail);
    ZoneCreationData data;
    // With fewer than two trail points the creation data stays at its defaults, and the sweep is
    // still played.
    if (creation && sweepLine.size() > 1) {
        data = creation->GenerateZoneCreationData(sweepLine, mapped);
    }
    SweepRig& rig = AcquireSweepRig();
    // Kept as an index because growing the list of rigs can move its elements, which would leave a
    // pointer dangling.
    _lastStartedRig = static_cast<std::size_t>(&rig - _sweepRigs.data());
    // The contour stays in simulation coordinates, to be compared with the zone's outline when a
    // team zone shrinks. Other zones do not make that comparison.
    rig.Contour = IsTeamZone() ? created : Simulation::PointList{};
    if (!rig.View->Play(mapped, data, _zoneColor, _shadowColor)) {
        VandorLogger::LogWarning(fmt::format("Failed to create mesh for zone. Points: ({})", mapped.size()),
                                 LogCategory::Multiplayer);
    }
}

void ZoneView::KillReveals() {
    for (SweepRig& rig : _sweepRigs) {
        if (rig.View) {
            rig.View->Stop();
        }
        rig.Contour.clear();
    }
}

// An idle rig is taken first. Failing that, a team zone may add one up to MaxSweepRigs, so
// captures by several members can sweep at once. An ordinary zone restarts its only rig.
ZoneView::SweepRig& ZoneView::AcquireSweepRig() {
    for (SweepRig& rig : _sweepRigs) {
        if (!rig.View->IsPlaying()) {
            return rig;
        }
    }
    if (IsTeamZone() && std::ssize(_sweepRigs) < MaxSweepRigs) {
        const Handle<CreatedAreaView> clone = CreatedAreaView::Build(Owner());
        if (_zoneMaterial) {
            // ApplyMaterial dresses the rigs that exist when it runs, so a later clone has to copy
            // the current material itself.
            clone->CopyMaterialFrom(*_zoneMaterial, StencilFlags::TagAsZone(_stencilNumber));
        }
        return _sweepRigs.emplace_back(SweepRig{clone, {}});
    }
    // The one closest to its end gives way.
    return *std::ranges::max_element(_sweepRigs, {}, [](const SweepRig& rig) { return rig.View->Progress(); });
}

void ZoneView::InvalidateRevealsOverLostTerritory() {
    const Frame* verified = VerifiedFrame();
    // Without a verified frame the outline is empty, which stops every playing sweep below.
    const Simulation::PointSpan outline =
        verified ? verified->ZonesGrid().GetPoints(Entity()) : Simulation::PointSpan();
    const auto overlaps = [&](const Simulation::PointList& lobe) {
        // A contour with fewer than three points cannot be tested and counts as overlapping, so
        // its sweep goes on.
        return lobe.size() < 3 || LockstepClipper::IsOverlapping(lobe, outline);
    };
    for (SweepRig& rig : _sweepRigs) {
        if (rig.View->IsPlaying() && (outline.size() <= 2 || !overlaps(rig.Contour))) {
            rig.View->Stop();
        }
    }
    // The same test for a capture that is still waiting for the late update; its flag must fall
    // too, or the sweep would start over lost ground.
    if (_createdMeshDirty && (outline.size() <= 2 || !overlaps(_pendingCreatedZonePoints))) {
        _createdMeshDirty = false;
        _pendingCreatedZonePoints.clear();
        _pendingTrailPoints.clear();
    }
}

// The predicted patch

void ZoneView::ZoneClosePredicted(const EventPredictedZoneClose& close) {
    const Frame* predicted = PredictedFrame();
    // An event for the same or an earlier frame than the current patch is ignored, so a prediction
    // that is run again does not restart it. With no patch the stored frame is below 1.
    if (!predicted || close.PredictedFrame <= _predictedPatchFrame || close.Zone != Entity() || !_patch) {
        return;
    }
    const auto* trailLink = predicted->TryGet<PlayerEntityLink>(close.Trail);
    const bool fromLocal = trailLink && LocalPlayerViewUtils::IsLocalViewTarget(predicted, trailLink->PlayerEntity);
    const Simulation::PointSpan trail = predicted->TrailsGrid().GetPoints(close.Trail);
    const Simulation::PointSpan zone = predicted->ZonesGrid().GetPoints(Entity());
    if (trail.size() < 2 || zone.empty()) {
        return;
    }
    // The area is worked out from the predicted zone and trail, ahead of any confirmed change.
    const PointList created = ZoneUtils::GetZoneCreatedPoints(zone, trail);
    std::vector<Vector2> mapped;
    MapToVisual(created, mapped);
    if (mapped.size() <= 2 || std::abs(MathUtils::GetPolygonSurface(mapped)) < MinPolygonArea) {
        return;
    }
    const Ref<Mesh> mesh = MeshUtils::CreatePolygonMesh(mapped);
    if (!mesh) {
        return;
    }
    // State is stored once the mesh exists, so a failed attempt leaves an earlier patch and its
    // timer untouched.
    _predictedPatchFromLocal = fromLocal;
    _predictedPatchFrame = close.PredictedFrame;
    _predictedPatchShownTime = Time::Now();
    _patch->SetMesh(mesh);
    _patch->SetEnabled(true);
}

void ZoneView::HidePredictedMeshPatch(bool fromOwnClose) {
    if (_predictedPatchFrame < 1) {
        return;
    }
    const Frame* verified = VerifiedFrame();
    const bool reached = verified && verified->Number() >= _predictedPatchFrame;
    // An ordinary zone needs both its own capture event and a verified frame that has caught up: a
    // patch for frame 120 stays through a capture at 118 and goes with one at 120. A team zone
    // waits for the capture event if the local player closed the loop, otherwise just for the
    // frame.
    const bool due = IsTeamZone() ? (_predictedPatchFromLocal ? fromOwnClose : reached) : fromOwnClose && reached;
    // The time limit removes a patch whose capture was never confirmed.
    if (!due && Time::Now() - _predictedPatchShownTime <= PredictedPatchMaxLifetimeSeconds) {
        return;
    }
    if (_patch) {
        // Taking the mesh away hides the patch whatever SetVisibility does later to the renderer's
        // enabled state.
        _patch->SetMesh(nullptr);
    }
    _predictedPatchFrame = -1;
}

void ZoneView::DeathPredicted(Simulation::Entity player) {
    const Frame* predicted = PredictedFrame();
    const auto* link = predicted ? predicted->TryGet<PlayerEntityLink>(Entity()) : nullptr;
    if (!link || link->PlayerEntity != player) {
        return;
    }
    _predictedDeath.IsDeathVisualsSet = true;
    _predictedDeath.PredictedDeathFrame = predicted->Number();
    // A team's zone goes on showing its captures when one member is predicted dead.
    if (!IsTeamZone()) {
        KillReveals();
    }
}

// Visibility, spawn and shadow priority

void ZoneView::SetVisibility(bool visible) {
    if (_look) {
        _look->Owner().SetActive(visible);
    }
    for (const SweepRig& rig : _sweepRigs) {
        rig.View->Owner().SetActive(visible);
    }
    if (_patch) {
        _patch->SetEnabled(visible);
    }
}

void ZoneView::NotifySpawnAnimationStarted() {
    _introductionInflateSpawnStarted = true;
    TryPlayPendingIntroductionInflate();
}

void ZoneView::TryPlayPendingIntroductionInflate() {
    // Mesh, material and spawn can become ready in any order. Each place that reports one of them
    // calls this method, and the last to arrive starts the animation.
    if (!_introductionInflatePending || !_introductionInflateMeshReady || !_introductionInflateMaterialsReady ||
        !_introductionInflateSpawnStarted || !_look) {
        return;
    }
    // Lowered before playing, so later rebuilds and material changes do not start the animation
    // again.
    _introductionInflatePending = false;
    std::optional<Vector2> origin;
    if (!_visualPoints.empty()) {
        // The zone swells from the middle of the bounding box of the surface last built, or
        // without a given origin if there are no points.
        origin = Rect::Around(_visualPoints).Center();
    }
    _look->PlayIntroductionInflateAnimation(origin);
}

void ZoneView::StopIntroductionInflate() {
    _introductionInflatePending = false;
    _introductionInflateMeshReady = false;
    _introductionInflateSpawnStarted = false;
    // Raised, unlike the others, to match the state in which OnActivate begins.
    _introductionInflateMaterialsReady = true;
}

void ZoneView::TryApplyPlayerZoneShadowZTest() {
    // The local player's zone draws its shade after the others', so that it is never hidden by a neighbour's.
    if (_look && Corvel::ZoneView::CornerGaps()) {
        _look->Shade()->GetMaterial()->SetQueue(GroundQueue::ZoneShade + 1);
    }
}

// Takes back the raised queue of TryApplyPlayerZoneShadowZTest, and tolerates a look, shade or
// material that is absent.
void ZoneView::ReleasePlayerZoneShadowMaterial() {
    if (_look && _look->Shade() && _look->Shade()->GetMaterial()) {
        _look->Shade()->GetMaterial()->SetQueue(GroundQueue::ZoneShade);
    }
}

// Materials

Task<> ZoneView::LoadZoneMaterial(Handle<SkinModel> skin, std::string outfitId, int stencilId,
                                  CancellationToken token) {
    auto lease = co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(skin, outfitId, token);
    // The view may have been deactivated during the wait. Going on would put the old owner's
    // material on a view that now serves another zone.
    token.ThrowIfCancelled();
    if (!lease.IsValid() || !skin) {
        co_return;
    }
    // The lease is held in a member for as long as the zone uses the skin's assets; OnDeactivate
    // gives it up.
    _skinAssetsHandle = std::move(lease);
    const Ref<Material>& material = _skinAssetsHandle.Asset()->GetZoneMaterial();
    if (!material) {
        VandorLogger::LogError("This should not happen anymore, delete me. All zones have materials now",
                               LogCategory::Multiplayer);
        co_return;
    }
    ApplyMaterial(material, *skin, stencilId);
}

// Sets the look of all parts at once: surface, shade, sweeps and patch. The colours start from the
// skin or its twin, and a team's colour then overrides both.
void ZoneView::ApplyMaterial(const Ref<Material>& source, const SkinModel& skin, int stencilId) {
    const Frame* verified = VerifiedFrame();
    const int variant = _applyAlternativeVisuals && !_isLocalPlayer ? TwinVariant(verified) : 0;
    const bool alternative = variant > 0;
    Color fill = GetFillColor(source.Get(), skin, variant);
    Color shadow = alternative ? skin.TwinColors(variant).ZoneShadow : skin.ZoneShadowColor();
    int stencil = stencilId;
    bool isTeam = false;
    if (Color team; verified && TeamColors::TryGetForZone(*verified, Entity(), team)) {
        isTeam = true;
        fill = team;
        shadow = TeamColors::GetShadow(team);
        // The team of the linked player is preferred; a zone without such a link takes it from its
        // own ZoneTeam. Either way, team 0 writes stencil 1.
        if (int teamId = -1; TeamColors::TryGetTeamIdForLinkedEntity(*verified, Entity(), teamId)) {
            stencil = teamId + 1;
        } else if (const auto* zoneTeam = verified->TryGet<ZoneTeam>(Entity())) {
            stencil = zoneTeam->TeamId + 1;
        }
    }
    // Kept for sweeps and cut effects that start later and must match the surface.
    _zoneColor = fill;
    _shadowColor = shadow;
    _stencilNumber = stencil;
    // A team's zones are one flat colour, in place of the skin's patterns.
    _zoneMaterial = isTeam || !source ? Material::Create("zone") : source->Clone();
    // A textured material keeps its own colours, so only flat ones are given the fill.
    if (isTeam || !source || !source->GetTexture(ShaderProperty::MainTexture)) {
        _zoneMaterial->SetMainColor(fill);
    }
    // The second wearer of a skin has its zone's colours turned.
    const bool shiftsHue = alternative && !isTeam;
    // Set in both cases, since a clone could bring the keyword along from its source.
    _zoneMaterial->SetKeyword("HUE_SHIFT_ON", shiftsHue);
    if (shiftsHue) {
        _zoneMaterial->SetFloat("_HueOffset", skin.HueOffset());
        _zoneMaterial->SetFloat("_SaturationOffset", skin.SaturationOffset());
        _zoneMaterial->SetFloat("_ValueOffset", skin.ValueOffset());
    }
    _look->SetFillMaterial(_zoneMaterial);
    _look->SetStencilRef(stencil);
    _look->SetShadowColor(shadow);
    for (const SweepRig& rig : _sweepRigs) {
        rig.View->CopyMaterialFrom(*_zoneMaterial, StencilFlags::TagAsZone(stencil));
    }

    _patchMaterial = _zoneMaterial->Clone();
    // A team's patch is paler than its ground, which sets the predicted area apart until it is
    // confirmed.
    _patchMaterial->SetMainColor(isTeam ? PaleForPatch(fill) : fill);
    _patchMaterial->SetQueue(GroundQueue::CreatedArea);
    // Passes whatever the depth buffer holds and writes nothing to it, so the patch neither loses
    // to the ground nor hides later draws.
    _patchMaterial->SetDepth(CompareFunction::Always, /*write=*/false);
    _patchMaterial->SetStencil(StencilFlags::TagAsZone(stencil), CompareFunction::Always, StencilOperation::Replace);
    _patch->SetMaterial(_patchMaterial);

    _introductionInflateMaterialsReady = true;
    TryPlayPendingIntroductionInflate();
}

// Effects

void ZoneView::OnZoneStolen(const EventOnZoneStolen& stolen) {
    const Frame* verified = VerifiedFrame();
    if (stolen.ZoneEntity != Entity() || !verified) {
        return;
    }
    const auto transitions = ServiceController::TryGet<ZoneTransitionVfxController>();
    const auto skins = ServiceController::TryGet<SkinController>();
    const auto* link = verified->TryGet<PlayerEntityLink>(Entity());
    // The effect shows the skin of the former owner, whose ground is being taken.
    const auto* skin = verified->TryGet<Simulation::Skin>(stolen.OriginalOwner);
    if (!transitions || !skins || !link || !skin) {
        return;
    }
    std::vector<Vector2> mapped;
    MapToVisual(stolen.Points, mapped);
    const auto* owner = verified->TryGet<Transform2D>(link->PlayerEntity);
    // The transition starts at the player who took the ground, or at this view if he has no
    // position in the verified frame.
    const Vector2 origin = owner ? ViewUtils::ToView(owner->Position) : Owner().Position2D();
    const Handle<SkinModel> previous = skins->GetSkinById(skin->SkinId.View());
    _stolenMesh = transitions->PlayZoneTransitionVfx(mapped, origin, *previous, std::string(skin->OutfitId.View()),
                                                     _stencilNumber, LifetimeToken());
}

void ZoneView::OnZoneChunkCut(const EventOnZoneChunkCut& cut) {
    const auto destruction = ServiceController::TryGet<ZoneDestructionVfxController>();
    // A chunk needs at least three points to have an area, and the dissolve needs the zone's
    // material, which is null until one has been applied.
    if (cut.ZoneEntity != Entity() || !destruction || cut.ChunkPoints.size() < 3 || !_zoneMaterial) {
        return;
    }
    std::vector<Vector2> mapped;
    MapToVisual(cut.ChunkPoints, mapped);
    destruction->PlayDissolveFromContour(mapped, _zoneMaterial, {}, _zoneColor, _shadowColor,
                                         ViewUtils::ToView(cut.Origin));
}

int ZoneView::TwinVariant(const Frame* frame) const {
    // At least 1, because callers ask once the twin look is already decided: a variant still
    // reported as 0 becomes 1, while 2 stays 2. Without a frame it is 1 as well.
    return frame ? std::max(1, EntityHelpers::SkinVariantOf(*frame, EntityHelpers::OwnerOf(*frame, Entity()))) : 1;
}

void ZoneView::OnDuplicatedSkinFound(Simulation::Entity player, Simulation::Entity otherPlayer) {
    const Frame* predicted = PredictedFrame();
    const Frame* verified = VerifiedFrame();
    const auto* link = predicted ? predicted->TryGet<PlayerEntityLink>(Entity()) : nullptr;
    // Once the twin look is on, further reports are ignored, so the material is not loaded again
    // for each of them.
    if (!link || !verified || _applyAlternativeVisuals) {
        return;
    }
    const Simulation::Entity owner = link->PlayerEntity;
    if ((owner != player && owner != otherPlayer) || EntityHelpers::IsLocalPlayer(*verified, owner)) {
        return;
    }
    // Raised before the load, as ApplyMaterial reads it to choose the colours.
    _applyAlternativeVisuals = true;
    const auto* skin = verified->TryGet<Simulation::Skin>(owner);
    const auto skins = ServiceController::TryGet<SkinController>();
    if (skin && skins) {
        const auto* id = verified->TryGet<PlayerId>(owner);
        const int slot = id && _stencilIds.TryGet() ? _stencilIds->GetSlot(id->Value) : 0;
        LoadZoneMaterial(skins->GetSkinById(skin->SkinId.View()), std::string(skin->OutfitId.View()), slot,
                         _materialAsyncWatcher.InitTokenSource(LifetimeToken()))
            .Forget();
    }
}

void ZoneView::OnDeactivate() {
    if (const auto minimap = ServiceController::TryGet<MinimapController>(); minimap && _look) {
        // Pairs with AddRenderer in OnActivate, so a view waiting for reuse leaves nothing on the
        // minimap.
        minimap->RemoveRenderer(_look->Fill(), MinimapRendererObject::Zone);
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
    if (const auto& playground = _partyPlayground.TryGet()) {
        playground->ViewUpChanged.UnsubscribeAll(this);
    }
    // Ends a load in progress before the state is reset, so that it cannot dress the view
    // afterwards.
    _materialAsyncWatcher.ClearTokenSource();
    _predictedDeath.Reset();
    // A view hidden during its last use must start the next one visible.
    SetVisibility(true);
    StopIntroductionInflate();
    KillReveals();
    if (_look) {
        _look->ResetForReuse();
    }
    if (_createdArea) {
        _createdArea->ResetForReuse();
    }
    // Starts at 1 because rig 0 is the wired created area, which is reset and kept; the others are
    // clones added by AcquireSweepRig.
    for (std::size_t index = 1; index < _sweepRigs.size(); ++index) {
        Destroy(_sweepRigs[index].View->Owner());
    }
    _sweepRigs = {{_createdArea, {}}};
    _lastStartedRig = 0;
    if (_patch) {
        _patch->SetMesh(nullptr);
    }
    // Below any real frame number, so the next activation accepts its first predicted capture.
    _predictedPatchFrame = -1;
    _mainMeshDirty = false;
    _createdMeshDirty = false;
    _pendingCreatedZonePoints.clear();
    _pendingTrailPoints.clear();
    _applyAlternativeVisuals = false;
    _isLocalPlayer = false;
    _hasSurface = false;
    // Releases the skin's assets after the look and the created area have been reset.
    _skinAssetsHandle = {};
    _zoneMaterial = nullptr;
    _stolenMesh = nullptr;
}

} // namespace Corvel::Online
