#pragma once

#include "engine/math/Extent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

/// A walkable cell of the grid.
struct GridNode {
    Vector2Int Cell{};
    Vector2 Position{};
    /// Two nodes have the same area exactly when a path joins them.
    int Area = 0;
};

/// Where agents can walk: square cells on the x-y plane, blocked by colliders and by rules. A step goes to any of the
/// eight neighbours, but never across the corner of a blocked cell.
class GridGraph {
public:
    /// Answers whether a cell that no collider blocks is walkable, given its centre. It must leave the colliders be.
    using Rule = std::function<bool(Vector2 position)>;

    /// Colliders on these layers block cells, triggers too.
    LayerMask ObstacleMask = 0;
    /// The width, in nodes, of the circle around a cell's centre that must be clear.
    float ObstacleDiameter = 1.f;

    /// Lays the grid out afresh. Nothing is walkable until the next `Scan`.
    void SetDimensions(Vector2 center, int width, int height, float nodeSize);
    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    float NodeSize() const { return _nodeSize; }

    /// Answers the id to remove it by. A rule counts from the next scan or update.
    int AddRule(Rule rule);
    void RemoveRule(int id);

    void Scan();
    /// Looks again at the cells that an obstacle in any of the areas could block, at each cell once.
    void Update(std::span<const Extent> areas);

    /// The nearest walkable node, if asked for within one connected area.
    std::optional<GridNode> GetNearest(Vector2 point, std::optional<int> area = std::nullopt);
    /// Whether a straight line passes over walkable cells only.
    bool HasLineOfSight(Vector2 from, Vector2 to) const;

    bool IsWalkable(Vector2Int cell) const { return Contains(cell) && _walkable[IndexOf(cell)]; }
    /// Of a cell in the grid.
    bool IsWalkableAt(int index) const { return _walkable[index]; }
    Vector2Int CellAt(Vector2 point) const;
    Vector2 CenterOf(Vector2Int cell) const { return _origin + (Vector2(cell) + 0.5f) * _nodeSize; }
    int IndexOf(Vector2Int cell) const { return cell.x + cell.y * _size.x; }
    Vector2Int CellOf(int index) const { return {index % _size.x, index / _size.x}; }

private:
    bool Contains(Vector2Int cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < _size.x && cell.y < _size.y; }
    float ObstacleRadius() const { return _nodeSize * ObstacleDiameter * 0.5f; }
    /// Looks at the cells of the box, those of them that `shouldLook` accepts, with one search of the world.
    template <class ShouldLook>
    void Evaluate(Vector2Int first, Vector2Int last, ShouldLook shouldLook);
    void EvaluateCell(Vector2Int cell);
    bool IsClear(Vector2 position);
    void KeepAreas(Vector2Int changed);
    bool SidesMeetRound(Vector2Int cell) const;
    void SplitArea(Vector2Int blocked);
    void JoinAreas(Vector2Int opened, std::span<const Vector2Int> seeds);
    /// Walks out from the seeds at once, a cell from each in turn, a walk that meets another's cell joining it, until
    /// all the parts that they lie in but one have been walked whole. Answers a walk of the part left open, or nothing
    /// once the walks have grown too long to be cheaper than a fresh flood. The barrier is never walked over.
    std::optional<int> WalkPartsApart(std::span<const Vector2Int> seeds, std::optional<Vector2Int> barrier);
    int RootWalk(int walk) const;
    void RefreshAreas();
    void FloodArea(int seed, int area);

    Vector2 _origin{};
    Vector2Int _size{};
    float _nodeSize = 1.f;
    std::vector<std::uint8_t> _walkable;
    /// Right when not stale, though not numbered as a fresh flood would number them.
    std::vector<int> _areas;
    int _lastArea = 0;
    bool _areasAreStale = false;
    std::vector<int> _floodStack;
    /// For each cell, the last walk apart that reached it, and which of that walk's seeds it was reached from.
    std::vector<std::uint32_t> _walkedIn;
    std::vector<std::uint8_t> _walkedBy;
    std::uint32_t _lastWalk = 0;
    /// The cells that a walk has reached, in order, the first of them not yet walked from at `Next`.
    struct Walk {
        std::vector<int> Cells;
        std::size_t Next = 0;
        int JoinedTo = 0;
        bool IsWhole = false;
    };
    std::array<Walk, 4> _walks;
    int _walkCount = 0;
    /// The batch of updates in which each cell was last looked at.
    std::vector<std::uint32_t> _lookedAt;
    std::uint32_t _lastBatch = 0;
    std::vector<std::pair<int, Rule>> _rules;
    Physics::OverlapArea _obstacles;
    int _lastRuleId = 0;
};

} // namespace Corvel
