#pragma once

#include "gameplay/territory/zones/GenericZone.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"
#include "utils/pooling/IPool.h"

#include <vector>

namespace Corvel {

class Material;
class MinimapController;
class TeamBattlePlayer;
class TeamBattleZoneManager;
class TeamBattleZonesManager;

/// A piece of one team's territory in the team arena. Its owners are the players whose own zone it is; zones of a team
/// that come to overlap merge into one, and the other team's zones lose the area that they overlap.
class TeamBattleZone final : public GenericZone, public IPoolable {
public:
    static constexpr const char* PooledZoneName = "Zone";
    /// Or-ed into a created area's stencil reference.
    static constexpr int CreatedAreaStencilBit = 0x20;

    static Ref<TeamBattleZone> Build(Node& parent);

    void Init(PointSpan points, Team team, TeamColor teamColor);
    void InitTeam(Team team, TeamColor teamColor);
    Team GetTeam() const { return _team; }
    TeamColor GetTeamColor() const { return _teamColor; }

    /// Those whose own zone this is, in the order of the team lists. The list is reused by the next call.
    const std::vector<Handle<TeamBattlePlayer>>& Owners();

    bool IsOwnedBy(int ownerId) const override;
    bool IsPointInside(Vector2 point) const override;
    /// Takes the outline as it is, and builds its picture at once.
    void SetOutlineNow(PointSpan points);

    /// Loses the area of `other`, and splits when the cut leaves several pieces.
    void CutZone(TeamBattleZone& other);
    /// Absorbs `other`, of the same team, and takes over its owners.
    void MergeZone(TeamBattleZone& other);
    /// Takes in the ground of `outline`. What of it lies apart from this zone is a zone of the team of its own, which
    /// the owners standing in it take.
    void JoinGround(PointSpan outline);
    /// Leaves the arena, and hands its owners of its team to `ancestor`. A team's last owned zone stays.
    void KillZone(const Handle<TeamBattleZone>& ancestor);
    void CleanUp() override;

    static bool IsOuterPath(PointSpan path);

private:
    int GetCreatedMeshStencilRef() const override;
    void PrepareTrailForClosingLoop(std::vector<Vector2>& trail) const override;
    PointSpan GetPlaygroundClippingPoints() const override;
    void ProcessDrawnZone(PlayerBase& player, PointSpan mergedZonePoints, PointSpan addedZonePoints,
                          const ZoneCreationData& zoneCreationData) override;
    void GetPlayers(std::vector<Handle<PlayerBase>>& allPlayers) const override;
    bool CanKillPlayer(const PlayerBase& player) const override;

    void PlayLoopEffect(PlayerBase& player, PointSpan addedZonePoints);
    /// Makes every outer piece of a clip after its first a zone of this zone's team.
    void SplitOffPieces(std::span<const std::vector<Vector2>> pieces);
    void PrepareForUse();
    void RenderMinimapSoon() const;

    CachedService<TeamBattleZoneManager> _teamBattleZoneManager;
    CachedService<TeamBattleZonesManager> _zonesManager;
    CachedService<MinimapController> _minimapController;
    std::vector<Handle<TeamBattlePlayer>> _owners;
    Ref<Material> _material;
    Team _team = Team::Player;
    TeamColor _teamColor = TeamColor::Blue;
};

} // namespace Corvel
