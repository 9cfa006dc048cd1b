#pragma once

#include "core/services/CachedService.h"
#include "gameplay/territory/zones/ZoneBase.h"

namespace Corvel {

class GameplayBordersController;
class PlayerBase;
class PlaygroundView;

/// A zone that grows when its player closes a loop.
class GenericZone : public ZoneBase {
public:
    /// Captures what the trail encloses, and answers whether the zone grew. The edges run beside `midTrail`, point for
    /// point; the ends of all three may be adjusted. With `checkOverflow` the capture is clipped to the arena.
    bool CloseLoop(std::vector<Vector2>& pointsLeftEdge, std::vector<Vector2>& pointsRightEdge,
                   std::vector<Vector2>& midTrail, PlayerBase& player, bool checkOverflow);
    /// Of the area that the last loop added; 0 when it added none.
    int CreatedZonePointCount() const { return _createdZonePointCount; }

    void CheckPlayersToKillInArea(PointSpan points, const Handle<PlayerBase>& killer, bool includeTrailKills);
    /// A player who stands in its own zone is safe.
    static bool ShouldSkipZoneCreatedAreaKill(const PlayerBase& player);

protected:
    virtual void PrepareTrailForClosingLoop(std::vector<Vector2>& trail) const;
    virtual PointSpan GetPlaygroundClippingPoints() const = 0;
    virtual bool CanDrawZone(PointSpan points) const { return !points.empty() && !ZonePoints().empty(); }
    virtual void ProcessDrawnZone(PlayerBase& player, PointSpan mergedZonePoints, PointSpan addedZonePoints,
                                  const ZoneCreationData& zoneCreationData) = 0;
    virtual void GetPlayers(std::vector<Handle<PlayerBase>>& allPlayers) const = 0;
    virtual bool CanKillPlayer(const PlayerBase& player) const = 0;

    /// Keeps the largest piece that lies in the arena.
    void ClipWithPlayground(std::vector<Vector2>& points) const;
    /// Fills the slivers between the local player's zone and the arena's edge. `added` may be empty.
    void TryCloseZonePlaygroundGaps(int playerId, std::vector<Vector2>& merged, std::vector<Vector2>* added) const;
    /// Removes the seams that clipping leaves in an outline.
    static void NormalizeContour(std::vector<Vector2>& contour);

    CachedService<PlaygroundView> _playgroundView;
    CachedService<GameplayBordersController> _gameplayBordersController;

private:
    /// True for a trail whose every point lies inside the zone: a step out and back too short to leave a point outside,
    /// which encloses no more than a sliver, and which the outline's ends cannot be found for.
    bool LiesWithin(PointSpan trail) const;
    /// The zone can grow over either end of a trail while its player is out, by a teammate's capture in a shared zone
    /// or a zone taken over: the loop then starts and ends where the trail crosses the outline now, rather than at a
    /// point deep inside that no step of the trail leads out of.
    void TrimEndsInside(std::vector<Vector2>& left, std::vector<Vector2>& right, std::vector<Vector2>& mid) const;
    /// Finds the loop, and its part outside the zone. False when there is too little of either.
    bool TraceLoop(std::vector<Vector2>& left, std::vector<Vector2>& right, PointSpan mid, bool mayCrossItself,
                   bool checkOverflow, std::vector<Vector2>& created, std::vector<Vector2>& added) const;
    void MergeTrailRibbon(PointSpan left, PointSpan right, bool checkOverflow, std::vector<Vector2>& loop) const;

    int _createdZonePointCount = 0;
};

} // namespace Corvel
