#pragma once

#include "engine/math/Polygon.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Corvel {

/// A grid over the points of the border, for finding the one nearest to a player.
class BorderLightsSpatialHash {
public:
    /// The positions are not copied, and must last until the next rebuild.
    void Rebuild(PointSpan positions, float cellSize);
    /// An expanded search widens until it finds a point, however far.
    std::optional<int> TryFindNearest(Vector2 position, float radius, bool allowExpandedSearch) const;

private:
    using Cell = std::pair<int, int>;

    Cell CellOf(Vector2 position) const;
    std::optional<int> Probe(Vector2 position, float radius) const;
    int ScanAll(Vector2 position) const;

    std::map<Cell, std::vector<int>> _cells;
    PointSpan _positions;
    float _invCellSize = 0.f;
};

} // namespace Corvel
