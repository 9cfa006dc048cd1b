/*
 * Moves ground between players and grows a player's zone by a given shape. On a kill the victim
 * runs SurrenderZone, which calls TakeEnemyZone on the killer; that merges both zones and trails
 * into one outline and passes it to AdoptTakeover, which installs it. DrawGivenShape and
 * InstantFill also build a new outline from the zone's points and a shape. Each path hands the
 * result to GenerateZoneMesh and then calls CutZones, so rivals are cut with the new outline and
 * not the old one.
 */
#include "gameplay/match/player/Player.h"

#include "core/signals/EventBus.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/player/parts/TerritoryTakeover.h"
#include "gameplay/match/player/parts/TrailRibbon.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "gameplay/vfx/zones/ZoneTransitionVfxController.h"
#include "skins/model/SkinModel.h"

namespace Corvel {
namespace {

using GameplayBuffers::Vector2ListPool;

constexpr std::size_t MinZonePoints = 3;
constexpr float TakeoverParticlesDelay = 0.4f;

// Returns an empty reporter unless debug logging of seams is switched on. The lambda captures the
// controller handle by value, so it doesn't depend on this function's locals.
ZoneUtils::SeamCleanupReporter SeamReporter() {
    const auto debug = ServiceController::TryGet<GameplayDebugController>();
    if (!debug || !debug->LogSeamCleanup()) {
        return {};
    }
    return [debug](PointSpan before, PointSpan after) { debug->ReportSeamCleanup(before, after); };
}

// Takes its list by value, so the caller's trail is copied and stays as it was.
std::vector<Vector2> Appended(std::vector<Vector2> points, Vector2 last) {
    points.push_back(last);
    return points;
}

/// Whether the transition over the union of a zone and a ribbon could be in view, which it is played only if: the
/// union lies inside their box, but for the clipper's rounding.
bool MayBeSeen(PointSpan zone, PointSpan ribbon) {
    constexpr float RoundingSlack = 0.01f;
    Extent around = Extent::Of(zone);
    for (const Vector2 point : ribbon) {
        around.Include(point);
    }
    // Two opposite corners stand for the whole box. The emptiness test comes first, so a box
    // without points never reaches the camera check.
    const Vector2 corners[] = {around.Min, around.Max};
    return !around.IsEmpty() && MainCameraVisibilityUtils::IsVisible(corners, SweepShader::ViewMargin + RoundingSlack);
}

} // namespace

// Runs on the victim. The killer is tested for null before its owner is compared, and a kill by
// the same owner transfers nothing. Different feature switches govern AI victims and human ones.
bool Player::ShouldTakeTerritory(const Handle<Player>& killer, bool isTakingTerritory) const {
    if (!isTakingTerritory || !killer || killer->OwnerID() == OwnerID() || !_gameManager->IsInGame()) {
        return false;
    }
    const FeatureConfiguration& features = FeatureManager::Configuration();
    if (IsAI()) {
        return features.TakeTerritoryWhenKilling.IsEnabled();
    }
    // A player who may yet be revived keeps the zone.
    return features.AllowBotTakePlayerTerritory.IsEnabled() &&
           !GameplayController::IsReviveRequirementMet(_zonePercent);
}

// True means the zone was offered, not that it was taken: the killer may still refuse in
// TakeEnemyZone, and the result is true all the same. The stolen share reported for a local killer
// is the victim's _zonePercent.
bool Player::SurrenderZone(const Handle<Player>& killer, const DeathOptions& death) {
    if (!ShouldTakeTerritory(killer, death.IsTakingTerritory) || !OwnZone() ||
        OwnZone()->ZonePoints().size() < MinZonePoints) {
        return false;
    }
    SurrenderingZone.Raise(*this, killer);
    if (killer->TakeEnemyZone(*this, death) && killer->IsLocalPlayer()) {
        EventBus::FirePaintStolen(_zonePercent, CarriedCharacter());
    }
    return true;
}

// Runs on the killer. Nothing of the killer's own state changes until Merge has succeeded, so each
// early return leaves its zone and trail as they were.
bool Player::TakeEnemyZone(Player& victim, const DeathOptions& death) {
    // A power can outlive its owner.
    if (_isDead || !OwnZone()) {
        return false;
    }
    // The trail counts only outside the own zone and with at least two points. Otherwise each side
    // of the ribbon holds a single point: the current position, or that of the return tracker.
    // With three trail points, four are passed.
    const bool hasTrail = !IsInOwnZone() && _points.size() > 1;
    const auto trail = Appended(hasTrail ? _points : std::vector<Vector2>(), Position2D());
    const auto returnTrail = Appended(hasTrail ? _returnPoints : std::vector<Vector2>(), _returnTracker->Position2D());
    const TerritoryTakeover takeover(
        {Position2D(), OwnZone()->ZonePoints(), trail, returnTrail},
        {victim.Position2D(), victim.OwnZone()->ZonePoints(), victim._points, victim._returnPoints},
        victim._deathReason, death);
    // Overlap is required only if the death asks for it; otherwise the merge itself decides.
    if (death.CheckOverlapBeforeTakingZone && !takeover.IsIntersecting()) {
        return false;
    }
    std::vector<Vector2> merged;
    if (!takeover.Merge(TrailThickness(), _playgroundView->Points(), merged, SeamReporter())) {
        return false;
    }
    AdoptTakeover(merged, victim, takeover.VictimRibbon());
    return true;
}

void Player::AdoptTakeover(PointSpan merged, const Player& victim, PointSpan victimRibbon) {
    // The victim's outline is read here, before this zone is rebuilt and starts cutting others.
    if (CurrentGameMode() == GameMode::Default && MayBeSeen(victim.OwnZone()->ZonePoints(), victimRibbon)) {
        std::vector<Vector2> absorbed;
        VandorClipper::UnionNonAlloc(victim.OwnZone()->ZonePoints(), victimRibbon, absorbed);
        PlayTakeoverTransition(absorbed, victim);
    }
    const Handle<Zone> zone = PlayerZone();
    // Or-ing keeps a flag that is already set, so a later takeover from a bot doesn't clear it.
    zone->SkipVisualMeshDeferral |= victim.IsLocalPlayer();
    zone->GenerateZoneMesh(merged, /*checkOverflow=*/false, /*closePlaygroundGaps=*/true);
    AtEdgeSinceLastLoop = _isAtEdge;
    // The trail is already part of the merged outline. It must be gone before OnMyZoneEnter below,
    // which would otherwise find a loop to close and enclose the same ground again.
    ClearTrailPoints();
    CutZones();
    if (!IsInOwnZone()) {
        OnMyZoneEnter(*zone);
    }
    CheckItemsInZone();
}

void Player::PlayTakeoverTransition(PointSpan polygon, const Player& victim) {
    const auto transitions = ServiceController::TryGet<ZoneTransitionVfxController>();
    if (!transitions) {
        return;
    }
    const int pointCount = static_cast<int>(polygon.size());
    // The transition wears the victim's skin and outfit but uses the stencil of this player's
    // zone.
    const Handle<MeshRenderer> surface = transitions->PlayZoneTransitionVfx(
        polygon, Position2D(), *victim.GetSkinModel(), victim.OutfitId(), PlayerZone()->StencilID, LifetimeToken());
    if (IsLocalPlayer() && surface && surface->GetMesh()) {
        const float share = GetCapturedPercent01(MeshUtils::GetFlatMeshArea(*surface->GetMesh()));
        PlayZoneParticles(surface, TakeoverParticlesDelay, pointCount, share);
    }
}

void Player::DrawGivenShape(PointSpan shape, const DrawShapeOptions& options) {
    const Handle<Zone> zone = PlayerZone();
    if (IsDestroyed() || !Owner().ActiveInHierarchy() || _isDead || !zone) {
        return;
    }
    // A trail is dropped if the player is at home or it has one point at most. SafetyCirclesCase
    // prevents that: OnMyZoneEnter sets it for a pumping player, whose trail still has to be
    // joined to the zone.
    if (!options.SafetyCirclesCase && (IsInOwnZone() || _points.size() <= 1)) {
        ClearTrailPoints();
    }
    _cachedShowFlyingText = options.ShowFlyingText;
    // A pooled working copy; the zone keeps its old outline until GenerateZoneMesh below.
    auto grown = Vector2ListPool.Fetch(zone->ZonePoints());
    if (!options.IgnoreTrail && !_points.empty()) {
        AddTrailTo(grown);
    }
    VandorClipper::UnionNonAlloc(grown, shape, grown);
    // Clipping happens here so that the reveal also gets the clipped outline, which is why the
    // mesh build is told not to check again.
    if (options.CheckOverflow) {
        zone->ClipZonePointsToPlayground(grown);
    }
    // Must precede GenerateZoneMesh and ClearTrailPoints, since the reveal compares with the old
    // outline and reads the trail.
    if (options.PlayZoneCreationVfx) {
        RevealGrowth(grown);
    }
    zone->GenerateZoneMesh(grown, /*checkOverflow=*/false);
    ClearTrailPoints();
    RestartTrailFromRim(*zone);
    // The kill area is the given shape alone, without the ground the trail added.
    if (options.KillPlayersInsideCreatedZone) {
        zone->CheckPlayersToKillInArea(shape, *this, options.IncludeTrailKills);
    }
    CutZones();
    CheckItemsInZone();
}

// The current position is added first so that the ribbon reaches the player. Preparation works on
// a copy, and the union is written back into the zone argument.
void Player::AddTrailTo(std::vector<Vector2>& zone) {
    AddCurrentPositionToTrail();
    auto ribbon = Vector2ListPool.Fetch(_points);
    TrailRibbon::PrepareTrailForDrawing(ribbon, _returnPoints, {.RoundStart = true, .StartZone = zone});
    auto extended = Vector2ListPool.Fetch();
    TrailUtils::ExtendMergeTrailEndpoints(ribbon, extended);
    VandorClipper::UnionNonAlloc(zone, extended, zone);
}

void Player::RestartTrailFromRim(const Zone& zone) {
    if (!IsInOwnZone()) {
        StartTrailOnRim(zone, Position2D());
    }
}

void Player::RevealGrowth(PointSpan grownZone) {
    // Starts as the whole grown zone, which is what is revealed when the previous outline has
    // fewer than three points.
    auto added = Vector2ListPool.Fetch(grownZone);
    if (const PointSpan previous = OwnZone()->ZonePoints(); previous.size() >= MinZonePoints) {
        VandorClipper::DifferenceNonAlloc(grownZone, previous, added, ReturnType::LargestArea);
    }
    if (added.size() >= MinZonePoints) {
        PlayerZone()->PlayZoneCreationVfx(_points, added);
    }
}

// The clear event fires even for an empty shape, which changes nothing else. Needs an own zone.
void Player::InstantFill(PointSpan shape) {
    EventBus::FireInstantWinMechanicsClear();
    if (shape.empty()) {
        return;
    }
    std::vector<Vector2> filled;
    VandorClipper::UnionNonAlloc(OwnZone()->ZonePoints(), shape, filled);
    PlayerZone()->GenerateZoneMesh(filled, /*checkOverflow=*/false);
    _zoneManager->KillBots(/*countAsKill=*/true);
    CutZones();
}

void Player::CutZones() {
    if (const auto zones = ServiceController::TryGet<GameplayZonesManager>(); zones && OwnZone()) {
        zones->CutZones(*PlayerZone());
    }
}

void Player::CutZones(PointSpan customCutterZone) {
    const auto zones = ServiceController::TryGet<GameplayZonesManager>();
    // An empty cutter is ignored; it doesn't fall back to cutting with the whole zone as the
    // overload above does.
    if (zones && OwnZone() && !customCutterZone.empty()) {
        zones->CutZones(*PlayerZone(), /*isCustomCutterZone=*/true, customCutterZone);
    }
}

} // namespace Corvel
