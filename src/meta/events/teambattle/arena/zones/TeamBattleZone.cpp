/*
 * Carries a team's zone through its life: it is given an outline and a team, grows by drawn loops
 * and merges, loses ground to cuts, and is at last killed or cleaned for reuse. Outlines come from
 * VandorClipper; the first path of a clip stays with this zone, and further outer paths become new
 * zones through the zone manager. Owners are not kept here but asked of that manager, so handing a
 * zone on means updating the players. Once marked destroyed, a zone takes no part in cuts or
 * merges.
 */
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

// Fewer than three points enclose no area.
constexpr std::size_t MinPiecePoints = 3;
constexpr float TinyLoopArea = 1.f;

// The values are passed on as numbers to PlayLoopVFX, so they must not be renumbered.
enum class LoopEffect { Tiny = -1, Small = 0, Medium = 1, Big = 2 };

} // namespace

Ref<TeamBattleZone> TeamBattleZone::Build(Node& parent) {
    Draft root(parent, PooledZoneName);
    auto& zone = root->Add<TeamBattleZone>();
    zone.BuildParts();
    return root.Wake(zone);
}

void TeamBattleZone::PrepareForUse() {
    _owners.clear();
    ZoneBase::Init();
}

void TeamBattleZone::Init(PointSpan points, Team team, TeamColor teamColor) {
    PrepareForUse();
    GenerateZoneMesh(points);
    InitTeam(team, teamColor);
}

void TeamBattleZone::InitTeam(Team team, TeamColor teamColor) {
    _team = team;
    _teamColor = teamColor;
    const TeamBattlePlayerConfig& config = TeamBattlePlayerConfig::Get();
    // The material is created once and then recoloured, so a reused zone keeps its own instance.
    if (!_material) {
        _material = Material::Create("zone");
    }
    _material->SetMainColor(config.ColorOf(teamColor));
    View().SetFillMaterial(_material);
    SetShadowColor(config.ShadowOf(teamColor));
    SetColor(config.ColorOf(teamColor));
    SetMaterialsStencilRef(static_cast<int>(team) + 1);
    UpdateCreatedMeshMaterial();
    RenderMinimapSoon();
}

// Refills `_owners` on each call. A caller that changes ownership while it walks the list must
// copy it first, as MergeZone and KillZone do.
const std::vector<Handle<TeamBattlePlayer>>& TeamBattleZone::Owners() {
    if (const auto& manager = _teamBattleZoneManager.TryGet()) {
        manager->FillOwners(*this, _owners);
    } else {
        _owners.clear();
    }
    return _owners;
}

bool TeamBattleZone::IsOwnedBy(int ownerId) const {
    const auto& manager = _teamBattleZoneManager.TryGet();
    return manager && manager->ZoneOwnedBy(*this, ownerId);
}

bool TeamBattleZone::IsPointInside(Vector2 point) const {
    return MeshUtils::IsPointInside(point, ZonePoints());
}

void TeamBattleZone::SetOutlineNow(PointSpan points) {
    GenerateZoneMesh(points);
    ForceBuildPendingVisualMesh();
}

int TeamBattleZone::GetCreatedMeshStencilRef() const {
    // The same team number plus one as the zone's own materials use, with the extra bit on top: a
    // team value of 1 gives 2 | 0x20, which is 34.
    return (static_cast<int>(_team) + 1) | CreatedAreaStencilBit;
}

PointSpan TeamBattleZone::GetPlaygroundClippingPoints() const {
    const auto arena = ServiceController::TryGet<TeamBattlePlayground>();
    // Without an arena the span is empty.
    return arena ? PointSpan(arena->InflatedPoints()) : PointSpan();
}

void TeamBattleZone::GetPlayers(std::vector<Handle<PlayerBase>>& allPlayers) const {
    const auto& manager = _teamBattleZoneManager.TryGet();
    if (!manager) {
        return;
    }
    // Appends both sides' lists and leaves what the vector already held. CanKillPlayer sorts out
    // the zone's own team.
    allPlayers.insert(allPlayers.end(), manager->Players().begin(), manager->Players().end());
    allPlayers.insert(allPlayers.end(), manager->Enemies().begin(), manager->Enemies().end());
}

bool TeamBattleZone::CanKillPlayer(const PlayerBase& player) const {
    // A player of any other type fails the cast and cannot be killed by this zone.
    const auto* teamPlayer = dynamic_cast<const TeamBattlePlayer*>(&player);
    return teamPlayer && teamPlayer->GetTeam() != _team;
}

bool TeamBattleZone::IsOuterPath(PointSpan path) {
    return VandorClipper::IsOuterPath(path);
}

// Loops

void TeamBattleZone::PrepareTrailForClosingLoop(std::vector<Vector2>& trail) const {
    // From three points on, neither end's step uses the other end. With two, the second
    // calculation would read the start that had just been moved.
    if (trail.size() < 3) {
        return;
    }
    // Each end reaches on along its own last step, deeper into the zone it crossed. A short step out and back
    // would otherwise throw the start along the way back, out of the zone, where the loop finds no start.
    const std::size_t last = trail.size() - 1;
    // A start of (2,0) followed by (3,0) becomes (1,0); an end of (5,3) reached from (5,4) becomes
    // (5,2).
    trail.front() = trail[0] + (trail[0] - trail[1]);
    trail[last] = trail[last] + (trail[last] - trail[last - 1]);
}

void TeamBattleZone::ProcessDrawnZone(PlayerBase& player, PointSpan mergedZonePoints, PointSpan addedZonePoints,
                                      const ZoneCreationData& zoneCreationData) {
    // The merged outline is the whole new zone and the added one only the ground just won. Kills
    // and the loop effect use the latter, so players standing in the old ground are not checked
    // here.
    GenerateZoneMesh(mergedZonePoints);
    CaptureZoneCreationAnimation(addedZonePoints, zoneCreationData);
    if (_minimapController.TryGet()) {
        _minimapController->RenderMinimapForZone(ZoneBounds());
    }
    CheckPlayersToKillInArea(addedZonePoints, player, /*includeTrailKills=*/true);
    PlayLoopEffect(player, addedZonePoints);
}

void TeamBattleZone::PlayLoopEffect(PlayerBase& player, PointSpan addedZonePoints) {
    const Handle<PlayerNewVfxView> effects = player.NewVfxView();
    if (!player.IsLocalPlayer() || !effects || !effects->IsVfxEnabled()) {
        return;
    }
    const float area = MathUtils::GetPolygonSurface(addedZonePoints);
    if (area <= 0.f) {
        return;
    }
    const auto& config = FeatureManager::Configuration().GameplayVfx.Config();
    // Medium stands for what no branch below names. With limits of 10 and 50, an area of 0.8 is
    // Tiny, 10 is Small, 30 and 50 are Medium, and 51 is Big. Tiny and Small play the effect
    // without a jump.
    LoopEffect level = LoopEffect::Medium;
    if (area <= TinyLoopArea) {
        level = LoopEffect::Tiny;
    } else if (area <= config.PlayerVFXMinAmount) {
        level = LoopEffect::Small;
    } else if (area > config.PlayerVFXMaxAmount) {
        effects->OnZoneExit(Handle<Object>(this));
        player.SkinAnimator()->SetTrigger("ZoneBig");
        player.Shadow()->PlayBigJumpAnimation();
        level = LoopEffect::Big;
    } else {
        player.SkinAnimator()->SetTrigger("ZoneMed");
        player.Shadow()->PlayMidJumpAnimation();
    }
    effects->PlayLoopVFX(static_cast<int>(level));
}

// Cuts and merges

void TeamBattleZone::CutZone(TeamBattleZone& other) {
    if (IsDestroyed() || other.IsDestroyed()) {
        return;
    }
    NestedBuffer pieces = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(ZonePoints(), other.ZonePoints(), ClipType::Difference, pieces);
    // Copies the paths before the buffer goes back to be reused, and only the first Count of them,
    // which are this clip's result.
    std::vector<std::vector<Vector2>> paths(pieces.Paths.begin(), pieces.Paths.begin() + pieces.Count());
    VandorClipper::Return(pieces);
    if (paths.empty() || paths.front().size() < MinPiecePoints) {
        // Nothing usable is left of this zone. If KillZone refuses because it is the team's last
        // owned zone, the outline stays as it was before the cut.
        KillZone(other);
        return;
    }
    SetOutlineNow(paths.front());
    if (_zonesManager.TryGet()) {
        SplitOffPieces(paths);
    }
}

void TeamBattleZone::MergeZone(TeamBattleZone& other) {
    if (IsDestroyed() || other.IsDestroyed()) {
        return;
    }
    NestedBuffer pieces = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(other.ZonePoints(), ZonePoints(), ClipType::Union, pieces);
    std::vector<std::vector<Vector2>> paths(pieces.Paths.begin(), pieces.Paths.begin() + pieces.Count());
    VandorClipper::Return(pieces);
    SplitOffPieces(paths);
    if (paths.empty() || paths.front().size() < MinPiecePoints) {
        return;
    }
    SetOutlineNow(paths.front());
    // Walks a copy, because UpdateZone changes who owns what and Owners reuses its list.
    for (const Handle<TeamBattlePlayer>& owner : std::vector(other.Owners())) {
        if (owner) {
            owner->UpdateZone(*this);
        }
    }
    // Comes after the owners have moved, since KillZone keeps a team's only zone as long as it has
    // owners.
    other.KillZone(this);
}

void TeamBattleZone::JoinGround(PointSpan outline) {
    NestedBuffer pieces = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(ZonePoints(), outline, ClipType::Union, pieces);
    std::vector<std::vector<Vector2>> paths(pieces.Paths.begin(), pieces.Paths.begin() + pieces.Count());
    VandorClipper::Return(pieces);
    if (paths.empty() || paths.front().size() < MinPiecePoints) {
        return;
    }
    // Unlike a cut or a merge, this does not force the picture to be built at once.
    GenerateZoneMesh(paths.front());
    SplitOffPieces(paths);
}

void TeamBattleZone::SplitOffPieces(std::span<const std::vector<Vector2>> pieces) {
    if (!_teamBattleZoneManager.TryGet()) {
        return;
    }
    // Skips the first piece, which the caller keeps. The minimum makes the offset 0 for an empty
    // list, where an offset of 1 would be out of range. Of an outline, a second outline and a
    // hole, only the second outline becomes a zone.
    for (const std::vector<Vector2>& piece : pieces.subspan(std::min<std::size_t>(pieces.size(), 1))) {
        if (piece.size() >= MinPiecePoints && IsOuterPath(piece)) {
            _teamBattleZoneManager->CreateZoneWithPoints(*this, piece);
        }
    }
}

void TeamBattleZone::KillZone(const Handle<TeamBattleZone>& ancestor) {
    const auto& registry = _zonesManager.TryGet();
    Handle<TeamBattleZone> onlyZone;
    // The last zone of a team stays while somebody owns it, so its players are not left without
    // ground.
    if (registry && registry->TryGetOnlyZoneFor(_team, onlyZone) && !Owners().empty()) {
        return;
    }
    if (registry && registry->IsRegistered(this)) {
        // Done before an heir is looked up, so that the registry does not offer this dying zone.
        registry->DeregisterZone(*this);
    }
    Handle<TeamBattleZone> heir = ancestor;
    // A cut passes the enemy's zone as ancestor, which cannot take these owners, so another zone
    // of their own team is sought. There may be none, and then nobody is moved.
    if (heir && heir->GetTeam() != _team) {
        heir = registry ? registry->GetZoneFor(_team) : nullptr;
    }
    const std::vector<Handle<TeamBattlePlayer>> owners = Owners();
    if (heir) {
        for (const Handle<TeamBattlePlayer>& owner : owners) {
            if (owner && owner->GetTeam() == _team) {
                owner->UpdateZone(*heir);
            }
        }
    }
    MarkZoneDestroyed();
    // Asks again after the handover. A zone without owners can go back for reuse; one that players
    // still hold is destroyed, so that it does not return under them as a different zone.
    if (Owners().empty()) {
        TeamBattleZoneManager::ReturnZoneOrDestroy(this);
    } else {
        Destroy(Owner());
    }
}

void TeamBattleZone::CleanUp() {
    const auto& registry = _zonesManager.TryGet();
    // A zone that KillZone has already marked destroyed was taken off the registry there, so this
    // only concerns one cleaned up while still in play.
    if (!IsDestroyed() && registry && registry->IsRegistered(this)) {
        registry->DeregisterZone(*this);
    }
    MarkZoneDestroyed();
    _owners.clear();
    ResetForReuse();
    SetOwnerID(0);
    _team = Team::Player;
    _teamColor = TeamColor::Blue;
    Owner().SetLocalPosition({});
    Owner().SetName(PooledZoneName);
}

void TeamBattleZone::RenderMinimapSoon() const {
    if (_minimapController.TryGet()) {
        _minimapController->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

} // namespace Corvel
