#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class GridGraph;

/// A* over a grid graph, in whole-number costs so that equal paths always break their tie the same way.
class GridSearch {
public:
    /// Writes a shortest way from `start`. Where `end` is blocked or cut off, the way ends at the nearest node that
    /// can be reached. False only when the graph has no walkable node.
    bool FindPath(GridGraph& graph, Vector2 start, Vector2 end, std::vector<Vector2>& points);

private:
    struct Visit {
        std::uint64_t Search = 0;
        int Cost = 0;
        int From = 0;
    };

    struct Candidate {
        int Estimate;
        int Remaining;
        int Index;

        auto operator<=>(const Candidate&) const = default;
    };

    void Search(const GridGraph& graph, Vector2Int first, Vector2Int goal);
    void Reach(const GridGraph& graph, Vector2Int cell, int from, int cost, Vector2Int goal);

    std::vector<Visit> _visits;
    std::vector<Candidate> _open;
    std::uint64_t _search = 0;
};

} // namespace Corvel
