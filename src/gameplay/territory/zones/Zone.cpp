/*
 * Carries one player's zone through the offline match: taken from the pool, spawned, grown,
 * visited, killed and cleaned for reuse. Spawning and captures both end in `GenerateZoneMesh`,
 * which hands the outline to the base class and then updates the owner's share, so an owner has to
 * be bound by then for the share to follow. Entry and exit keep the list of visitors and raise the
 * events that listeners act on. `Die` empties that list and takes the zone out of the registry,
 * and `CleanUp` runs it first if nobody has.
 */
#include "gameplay/territory/zones/Zone.h"

#include "core/logging/VandorLogger.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/look/CreatedAreaView.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "utils/geometry/StencilFlags.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr const char* PooledName = "Zone";

bool IsDebugModeOn() {
    const auto debug = ServiceController::TryGet<GameplayDebugController>();
    return debug && debug->IsDebugModeOn();
}

/// A capture that leaves far less than it put together has lost a piece on the way.
void WarnOfSuspiciousCapture(int ownerId, float previous, float added, float merged) {
    constexpr float NoticeableArea = 20.f;
    constexpr float LossRatio = 1.25f;
    // With 30 before and 10 added, a merged area of 30 warns, as 40 exceeds 37.5, while one of 33
    // does not, as its limit is 41.25. Sums of 20 or less are ignored.
    if (previous + added > NoticeableArea && previous + added > LossRatio * merged) {
        VandorLogger::LogWarning(fmt::format("[{}] Suspicious zone creation detected: prev={} + added={} >> new={}",
                                             ownerId, previous, added, merged),
                                 LogCategory::Zone);
    }
}

} // namespace

Ref<Zone> Zone::Build(Node& parent) {
    Draft root(parent, PooledName);
    auto& zone = root->Add<Zone>();
    zone.BuildParts();
    return root.Wake(zone);
}

void Zone::Init(PointSpan zonePoints) {
    ForgetVisitors();
    ZoneBase::Init();
    Owner().SetName(fmt::format("Zone_{}", OwnerID()));
    ApplyShadowSettings();
    GenerateZoneMesh(zonePoints, /*checkOverflow=*/true);
}

// Reads `IsPlayer`, which must therefore be set before `Init`.
void Zone::ApplyShadowSettings() {
    if (const auto& borders = _gameplayBordersController.TryGet()) {
        ShadowRenderer()->SetMaterial(borders->ZoneShadowMaterial());
        CreatedArea().SetShadeHeight(borders->ZoneCreationShadowHeight());
    }
    const auto cornerGaps = ZoneView::CornerGaps();
    if (IsPlayer && cornerGaps) {
        ShadowRenderer()->Properties().SetInt(ShaderProperty::ZTest,
                                              static_cast<int>(cornerGaps->PlayerZoneShadowZTest()));
    }
}

void Zone::BindOwner(Player& owner) {
    _owner = owner;
    const auto& registry = _zonesManager.TryGet();
    // Binding a new owner to a registered zone must not register it twice.
    if (registry && !registry->IsRegistered(this)) {
        registry->RegisterZone(*this);
    }
}

void Zone::Die() {
    if (IsDestroyed()) {
        return;
    }
    const auto& registry = _zonesManager.TryGet();
    if (registry && registry->IsRegistered(this)) {
        registry->DeregisterZone(*this);
    }
    MarkZoneDestroyed();
    // Walks a copy, because `OnPlayerExit` erases from `_playersInZone` and would invalidate the
    // loop's iterators if a forced exit led there.
    for (const Handle<Player>& player : std::vector(_playersInZone)) {
        if (player) {
            player->ForceZoneExit();
        }
    }
    // Comes after the exits, since it also clears the event that `OnPlayerExit` raises.
    ForgetVisitors();
}

void Zone::CleanUp() {
    Die();
    // `Die` returns early for a zone already destroyed, so visitors noted since then are dropped
    // here.
    ForgetVisitors();
    ResetForReuse();
    // Unlike `_uncutBy`, these pairs are not tied to an outline version and would otherwise pass
    // to the next zone built from this object.
    _uncutPairs.clear();
    _owner.Reset();
    SetOwnerID(0);
    StencilID = 0;
    Offset = {};
    IsPlayer = false;
    Owner().SetLocalPosition({});
    Owner().SetName(PooledName);
}

// Growing

void Zone::GenerateZoneMesh(PointSpan points, bool checkOverflow, bool closePlaygroundGaps) {
    bool isBuilt = false;
    {
        // A pooled copy, since the steps below may change the points and the caller's span is
        // read-only.
        auto outline = GameplayBuffers::Vector2ListPool.Fetch(points);
        if (checkOverflow) {
            ClipWithPlayground(outline);
        }
        if (closePlaygroundGaps) {
            TryCloseZonePlaygroundGaps(OwnerID(), outline, nullptr);
        }
        isBuilt = ZoneBase::GenerateZoneMesh(outline);
    }
    if (!_owner) {
        return;
    }
    // A failed build is reported in debug mode only, and the share is updated all the same.
    if (!isBuilt && IsDebugModeOn()) {
        VandorLogger::LogWarning(
            fmt::format("[{}] Failed to create a zone mesh. PointsCount={}, IsDead={}, InOwnZone={}, InEnemyZone={}",
                        OwnerID(), ZonePoints().size(), _owner->IsDead(), _owner->IsInOwnZone(),
                        _owner->IsInEnemyZone()),
            LogCategory::Zone);
    }
    _owner->SetPercent();
}

void Zone::ProcessDrawnZone(PlayerBase& player, PointSpan mergedZonePoints, PointSpan addedZonePoints,
                            const ZoneCreationData& zoneCreationData) {
    if (IsDebugModeOn()) {
        // Must run before the mesh is rebuilt, while `MeshArea` still gives the area before the
        // capture.
        WarnOfSuspiciousCapture(OwnerID(), MeshArea(), MathUtils::GetPolygonSurface(addedZonePoints),
                                MathUtils::GetPolygonSurface(mergedZonePoints));
    }
    CaptureZoneCreationAnimation(addedZonePoints, zoneCreationData);
    GenerateZoneMesh(mergedZonePoints, /*checkOverflow=*/false);
    // Tests just the added ground, so a player standing on the old part of the zone is not hit by
    // this capture.
    CheckPlayersToKillInArea(addedZonePoints, player, /*includeTrailKills=*/true);
}

void Zone::PlayZoneCreationVfx(PointSpan trailPoints, PointSpan addedZonePoints) {
    const auto creation = ServiceController::TryGet<ZoneCreationController>();
    if (addedZonePoints.size() < 3 || !creation) {
        return;
    }
    // The sweep starts from the line between the trail's ends. Without one, take a line across the area.
    const Vector2 first = addedZonePoints.front();
    // From the first point to the one farthest from it: in a rectangle (0,0), (4,0), (4,3), (0,3)
    // the squared distances are 0, 16, 25 and 9, so the chord ends at (4,3).
    const Vector2 chord[] = {first, *std::ranges::max_element(
                                        addedZonePoints, {}, [&](Vector2 point) { return SqrDistance(first, point); })};
    const bool hasTrail = trailPoints.size() > 1 && !Approximately(trailPoints.front(), trailPoints.back());
    const PointSpan sweepLine = hasTrail ? trailPoints : PointSpan(chord);
    // Still possible for the chord, when all the added points coincide.
    if (Approximately(sweepLine.front(), sweepLine.back())) {
        return;
    }

    const ZoneCreationData data = creation->GenerateZoneCreationData(sweepLine, addedZonePoints);
    if (data.StopRadius > 0.f) {
        CaptureZoneCreationAnimation(addedZonePoints, data);
    }
}

PointSpan Zone::GetPlaygroundClippingPoints() const {
    return _playgroundView->Points();
}

void Zone::GetPlayers(std::vector<Handle<PlayerBase>>& allPlayers) const {
    // Appends without filtering; `CanKillPlayer` rejects the owner and the dead.
    allPlayers.insert(allPlayers.end(), _zoneManager->Players().begin(), _zoneManager->Players().end());
}

bool Zone::CanKillPlayer(const PlayerBase& player) const {
    return player.OwnerID() != OwnerID() && !player.IsDead();
}

// Material

int Zone::GetCreatedMeshStencilRef() const {
    return StencilFlags::TagAsZone(StencilID);
}

void Zone::ApplyZoneMaterialSource(const Ref<Material>& source, int stencilId) {
    if (!source) {
        return;
    }
    // The clone is kept with its source, so applying the same source again reuses it, even after
    // `SetZoneMaterial` has shown another material in between.
    if (source != _zoneMaterialSource) {
        _zoneMaterial = source->Clone();
        _zoneMaterialSource = source;
    }
    View().SetFillMaterial(_zoneMaterial);
    SetMaterialsStencilRef(stencilId);
    UpdateCreatedMeshMaterial();
}

void Zone::SetZoneMaterial(const Ref<Material>& material) {
    if (material) {
        View().SetFillMaterial(material);
        UpdateCreatedMeshMaterial();
    }
}

// Visitors

void Zone::OnPlayerEnter(Player& player) {
    const Handle<GameplayController> match = RunningMatch::Offline();
    // A bot that walks in while the local player awaits a revive dies at once, uncounted as a
    // kill, and is neither listed nor announced as a visitor.
    if (player.IsAI() && _owner && _owner->IsLocalPlayer() && match && match->IsWaitingForRevive()) {
        player.Die({.CountKill = false, .Reason = DeathReason::kill_while_revive});
        return;
    }
    _playersInZone.emplace_back(player);
    PlayerEnteredZone.Raise(player, _owner == &player);
}

void Zone::OnPlayerExit(Player& player) {
    const bool isOwner = _owner == &player;
    const Handle<PlayerSpeedModel> speed = player.SpeedModel();
    if (!isOwner && speed && speed->HasMultiplier(player.ViscosityEffectId())) {
        speed->RemoveMultiplier(player.ViscosityEffectId());
        // Resetting the id keeps a later exit from removing a multiplier that is already gone.
        player.SetViscosityEffectId(PlayerSpeedModel::NoMultiplier);
    }
    // Removes every entry of the player, and does so before the event, so listeners see the list
    // without it.
    std::erase(_playersInZone, &player);
    PlayerExitedZone.Raise(player, isOwner);
}

void Zone::ForgetVisitors() {
    _playersInZone.clear();
    PlayerEnteredZone.Clear();
    PlayerExitedZone.Clear();
}

} // namespace Corvel
