/*
 * Finds the edges near a circle or another edge without looking at all of them, by sorting them
 * into square cells. AddEdge and RemoveEdge list an id in each cell of its box and keep _occupied
 * in step, so that assignment, Write and Read can skip empty cells. A query walks the cells of its
 * own box, filters by owner and box, and leaves the exact test to EdgeGridUtils. Adding does not
 * check for duplicates; that is up to the caller.
 */
#include "online/simulation/paths/EdgeGrid.h"

#include "online/lockstep/core/Serialization.h"

namespace Corvel::Simulation {
namespace {

constexpr IntBounds AllCells = IntBounds::Around({}, EdgeGrid::WorldExtents / EdgeGrid::CellSize);
constexpr Fixed InverseCellSize = Fixed(1) / EdgeGrid::CellSize;

IntBounds CellsOf(const FixedBounds2& box) {
    return {AllCells.Clamp(EdgeGrid::GetCellCoords(box.Min)), AllCells.Clamp(EdgeGrid::GetCellCoords(box.Max))};
}

} // namespace

EdgeGrid::EdgeGrid() : _cells(AllCells.CellCount()) {}

EdgeGrid& EdgeGrid::operator=(const EdgeGrid& other) {
    // Without this, the loop below would empty the cells before they are copied.
    if (this == &other) {
        return *this;
    }
    for (const std::size_t index : _occupied) {
        _cells[index].clear();
    }
    _occupied = other._occupied;
    for (const std::size_t index : _occupied) {
        _cells[index] = other._cells[index];
    }
    return *this;
}

GridCellId EdgeGrid::GetCellCoords(FixedVector2 point) {
    // Flooring keeps the cells around zero the same size as the rest: -0.5 falls in cell -1, not
    // in cell 0 with 0.5.
    return {FloorToInt(point.X * InverseCellSize), FloorToInt(point.Y * InverseCellSize)};
}

IntBounds EdgeGrid::FindCells(const Edge& edge) {
    return CellsOf(FixedBounds2::Spanning(edge.Start, edge.End));
}

void EdgeGrid::AddEdge(const EdgeId& id) {
    FindCells(id.ToEdge()).ForEach([&](GridCellId cell) {
        const std::size_t index = AllCells.GetCellIndex(cell);
        if (_cells[index].empty()) {
            _occupied.insert(std::ranges::lower_bound(_occupied, index), index);
        }
        _cells[index].push_back(id);
    });
}

void EdgeGrid::RemoveEdge(const EdgeId& id) {
    FindCells(id.ToEdge()).ForEach([&](GridCellId cell) {
        const std::size_t index = AllCells.GetCellIndex(cell);
        std::vector<EdgeId>& edges = _cells[index];
        // Searches from the back, where recent edges lie, and fills the gap with the last edge.
        // Removing A from A, B, C leaves C, B, so the order of removals shapes the match's state
        // too.
        const auto found = std::find(edges.rbegin(), edges.rend(), id);
        if (found == edges.rend()) {
            return;
        }
        *found = edges.back();
        edges.pop_back();
        if (edges.empty()) {
            _occupied.erase(std::ranges::lower_bound(_occupied, index));
        }
    });
}

std::span<const EdgeId> EdgeGrid::EdgesIn(GridCellId cell) const {
    return AllCells.Contains(cell) ? _cells[AllCells.GetCellIndex(cell)] : std::span<const EdgeId>();
}

template <class Function>
void EdgeGrid::ForEachCandidate(const FixedBounds2& box, OwnerFilter owners, Function visit) const {
    // With query cells 2 to 5 in a row and an edge in cells 0 to 3, the clamp turns the edge's
    // first cell 0 into 2, so it is visited there and not again in 3. The visitor must not change
    // the grid, whose lists are being walked.
    const IntBounds cells = CellsOf(box);
    cells.ForEach([&](GridCellId cell) {
        for (const EdgeId& id : EdgesIn(cell)) {
            const Edge edge = id.ToEdge();
            const FixedBounds2 edgeBox = FixedBounds2::Spanning(edge.Start, edge.End);
            // An edge that spans several cells is visited in the first of them that the walk reaches.
            if (owners.Admits(id.Owner) && edgeBox.Intersects(box) && cells.Clamp(GetCellCoords(edgeBox.Min)) == cell) {
                visit(edge);
            }
        }
    });
}

bool EdgeGrid::FindCircleOverlaps(const Circle& circle, std::vector<CircleEdgeOverlap>& results,
                                  OwnerFilter owners) const {
    results.clear();
    ForEachCandidate(FixedBounds2{circle.Center, circle.Center}.Grown(circle.Radius), owners, [&](const Edge& edge) {
        if (const auto contact = EdgeGridUtils::CircleLineOverlap(edge, circle.Center, circle.Radius)) {
            results.push_back({circle, edge, *contact});
        }
    });
    return !results.empty();
}

bool EdgeGrid::FindEdgeIntersects(const Edge& edge, std::vector<EdgeIntersect>& results, OwnerFilter owners) const {
    results.clear();
    // An edge that is in the grid itself is not reported, being parallel to itself. Neighbours
    // that meet it at an angle are, unless the filter excludes their owner.
    ForEachCandidate(FixedBounds2::Spanning(edge.Start, edge.End), owners, [&](const Edge& other) {
        if (const auto contact = EdgeGridUtils::LineIntersection(edge, other)) {
            results.push_back({edge, other, *contact});
        }
    });
    return !results.empty();
}

void EdgeGrid::Write(Lockstep::ByteWriter& writer) const {
    // Cell indices are not written, so Read needs a grid that already holds the same edges.
    for (const std::size_t index : _occupied) {
        Serialize(writer, _cells[index]);
    }
}

void EdgeGrid::Read(Lockstep::ByteReader& reader) {
    for (const std::size_t index : _occupied) {
        auto ordered = Lockstep::Deserialized<std::vector<EdgeId>>(reader);
        Require(std::ranges::is_permutation(ordered, _cells[index]), "Edges and Points are out of sync.");
        _cells[index] = std::move(ordered);
    }
}

} // namespace Corvel::Simulation
