#pragma once

#include "engine/math/OutlineIndex.h"
#include "engine/object/Event.h"
#include "gameplay/territory/zones/GenericZone.h"
#include "utils/pooling/IPool.h"

#include <optional>

namespace Corvel {

class GameplayZonesManager;
class Player;
class ZoneManager;
enum class DeathReason;

/// The territory of one player of the offline match.
class Zone final : public GenericZone, public IPoolable {
public:
    static Ref<Zone> Build(Node& parent);

    /// The player, and whether it is the owner.
    Event<Handle<Player>, bool> PlayerEnteredZone;
    Event<Handle<Player>, bool> PlayerExitedZone;

    // Whoever spawns the zone sets these and its owner id, and then calls `Init`.
    int StencilID = 0;
    /// The centre of its spawn.
    Vector2 Offset{};
    /// It is the local player's.
    bool IsPlayer = false;

    void Init(PointSpan zonePoints);
    /// Also registers the zone.
    void BindOwner(Player& owner);
    /// `Owner()` is the node, as on any component.
    const Handle<Player>& OwnerPlayer() const { return _owner; }

    bool IsOwnedBy(int ownerId) const override { return ownerId == OwnerID(); }
    bool IsPointInside(Vector2 point) const override { return IsPointInsideZoneCollider(point); }

    /// Takes the outline as it is, or clipped to the arena, and updates the owner's share.
    void GenerateZoneMesh(PointSpan points, bool checkOverflow, bool closePlaygroundGaps = false);
    void ClipZonePointsToPlayground(std::vector<Vector2>& points) const { ClipWithPlayground(points); }
    /// Reveals an area that was added without a loop. The trail may be empty.
    void PlayZoneCreationVfx(PointSpan trailPoints, PointSpan addedZonePoints);
    /// Takes away the cutter zone's area, or with `isCustomZone` that of the points. The owner may die of it.
    void TryCutIfIntersectZoneExists(const Handle<Zone>& cutterZone, PointSpan cutterZonePoints, bool isCustomZone);
    /// An owner in the air survives, and loses its zone when it lands.
    static void KillOrDeferJumpZoneWipe(Handle<Player> owner, const Handle<Player>& killer, DeathReason reason);

    /// Draws the zone with its own copy of a material of the "zone" shader.
    void ApplyZoneMaterialSource(const Ref<Material>& source, int stencilId);
    void UpdateZoneMeshMaterial(const Ref<Material>& material) { ApplyZoneMaterialSource(material, StencilID); }
    /// Draws it with this very material.
    void SetZoneMaterial(const Ref<Material>& material);

    void OnPlayerEnter(Player& player);
    void OnPlayerExit(Player& player);
    const std::vector<Handle<Player>>& PlayersInZone() const { return _playersInZone; }

    void Die();
    /// Makes it ready for the pool.
    void CleanUp() override;

private:
    int GetCreatedMeshStencilRef() const override;
    PointSpan GetPlaygroundClippingPoints() const override;
    bool CanDrawZone(PointSpan points) const override { return !IsDestroyed() && GenericZone::CanDrawZone(points); }
    void ProcessDrawnZone(PlayerBase& player, PointSpan mergedZonePoints, PointSpan addedZonePoints,
                          const ZoneCreationData& zoneCreationData) override;
    void GetPlayers(std::vector<Handle<PlayerBase>>& allPlayers) const override;
    bool CanKillPlayer(const PlayerBase& player) const override;

    void ApplyShadowSettings();
    void ForgetVisitors();
    /// False for a zone gone back to its pool, one without an owner, and one whose owner, but the local player,
    /// is dead.
    bool MayBeCut() const;
    /// A cutter's outline over this zone: two cutters with the same footprint cut it alike. Forgets the cutters
    /// remembered for an outline that the zone no longer has.
    OutlineFootprint UncutFootprint(PointSpan cutter);
    void ForgetUncutOfEarlierOutlines();
    /// Whether a cutter with this footprint took nothing from the zone as its outline is now.
    bool IsKnownUncutBy(const OutlineFootprint& cutter) const;
    void RememberUncutBy(const OutlineFootprint& cutter);
    /// After a cut that took nothing: has the cutter remember this outline, as it now is, as one that would take
    /// nothing from it either. Answers this outline's footprint over the cutter, or none. `facing`, where given, is
    /// that footprint, already worked out.
    std::optional<OutlineFootprint> RememberAsUncutBy(Zone& cutter, const OutlineFootprint* facing = nullptr) const;
    /// Whether a cut took nothing from an outline of this zone, maybe an earlier one, where a cutter had this footprint
    /// over it and it had the footprint over that cutter that it has over this one: that footprint, or none.
    std::optional<OutlineFootprint> WasUncutAlike(const OutlineFootprint& cutter, const Zone& cutterZone) const;
    /// A cut that took nothing, with the two outlines' footprints over each other.
    void RememberUncutAlike(const OutlineFootprint& cutter, const OutlineFootprint& facing);
    void ReportStolenPaint(const Player& thief, float area) const;
    int SelectSurvivor(std::span<const std::vector<Vector2>> pieces) const;
    void DissolveLostPieces(std::span<const std::vector<Vector2>> pieces, int survivor, Vector2 origin);
    /// How many of the owner's trail points lie inside, and whether the owner does.
    std::pair<int, bool> CountOwnerPointsInside() const;
    bool IsOwnerTrailDetached() const;
    /// A capture's cut spares an owner that stood in its own zone; a power's takes the ground from under it.
    void KeepPiece(std::span<const std::vector<Vector2>> pieces, int survivor, const Handle<Player>& killer,
                   bool isCapture);

    CachedService<ZoneManager> _zoneManager;
    CachedService<GameplayZonesManager> _zonesManager;
    Handle<Player> _owner;
    /// The footprints over this zone of cutters whose cuts took nothing from it, and the outline version of the zone
    /// that they hold for.
    std::vector<OutlineFootprint> _uncutBy;
    std::uint64_t _uncutVersion = 0;
    /// Of cuts that took nothing, kept through this zone's later outlines: the cutter's footprint over the zone and the
    /// zone's over the cutter. The two hold the edges that bound the ground they share.
    struct UncutPair {
        OutlineFootprint Cutter;
        OutlineFootprint Facing;
    };
    std::vector<UncutPair> _uncutPairs;
    std::vector<Handle<Player>> _playersInZone;
    Ref<Material> _zoneMaterial;
    Ref<Material> _zoneMaterialSource;
};

} // namespace Corvel
