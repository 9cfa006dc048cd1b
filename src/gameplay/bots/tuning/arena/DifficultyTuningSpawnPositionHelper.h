#pragma once

#include "engine/math/Polygon.h"
#include "engine/math/Rect.h"

#include <array>
#include <functional>
#include <vector>

namespace Corvel {

/// Finds start positions in a grid of three by three over the arena, whose cells count from 1 at the top left.
/// An instance remembers where it has put bots, and keeps the next ones away from there.
class DifficultyTuningSpawnPositionHelper {
public:
    using PositionTest = std::function<bool(Vector2)>;

    static constexpr int CellCount = 9;
    static constexpr float PlayerEdgeOffset = 5.f;
    static constexpr int BiasFar = 1;
    static constexpr int BiasNear = 2;

    /// The whole arena for a cell that does not exist.
    static Rect GetCellRect(const Rect& arenaRect, int gridIndex);
    /// 0 outside.
    static int GetCellFromPosition(const Rect& arenaRect, Vector2 position);
    /// All cells, the nearest first.
    static std::array<int, CellCount> GetFallbackOrder(int primaryCell);
    /// In that cell, or else in the nearest that has a valid position.
    static std::optional<Vector2> GetSpawnPosition(const Rect& arenaRect, int gridIndex,
                                                   const PositionTest& isValidPosition);

    struct BotRequest {
        Rect ArenaRect;
        int PlayerCell = 0;
        int Bias = 0;
        std::optional<Vector2> PlayerPosition;
        std::function<std::optional<Vector2>()> GetValidPosition;
        PositionTest IsInsideMap;
    };

    void BeginBatch() { _assignedBotPositions.clear(); }
    /// Outside the player's cell or, for a near bias, in and around it.
    std::optional<Vector2> GetBotSpawnPosition(const BotRequest& request);

    void ClearAllBounds() { _assignedBotBounds.clear(); }
    void RegisterBotZoneBounds(PointSpan zonePoints) { _assignedBotBounds.push_back(Rect::Around(zonePoints)); }
    /// Its box shares more than a corner with that of a registered zone.
    bool IsZoneOverlapping(PointSpan zonePoints) const;

private:
    std::optional<Vector2> FindClosestOverlap(Vector2 position) const;
    std::optional<Vector2> NudgeAwayFromAssigned(Vector2 position, const PositionTest& isInsideMap) const;

    std::vector<Vector2> _assignedBotPositions;
    std::vector<Rect> _assignedBotBounds;
};

} // namespace Corvel
