/*
 * Finds a path with A*. FindPath seeds the heap with the start, then pops the cheapest cell and
 * has Expand offer its neighbours to Reach, which records cost and parent when the offer is
 * better. Once the goal is popped, TracePath follows the parents back. Each search refills the
 * member arrays and so overwrites the last result.
 */
#include "online/lockstep/ai/GridSearch.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace Corvel::Lockstep {
namespace {

// Ten times the step lengths 1 and 1.414, rounded, so that costs stay integers.
constexpr int StraightCost = 10;
constexpr int DiagonalCost = 14;
constexpr int IndexBits = 32;

} // namespace

// _parents takes its size from _open, so _open must stay declared before it.
GridSearch::GridSearch(int columns, int rows, int searchLimit)
    : _columns(columns),
      _rows(rows),
      _searchLimit(searchLimit),
      _open(static_cast<std::size_t>(columns * rows), true),
      _parents(_open.size()) {}

std::span<const GridPosition> GridSearch::FindPath(GridPosition start, GridPosition goal) {
    _expanded.assign(_open.size(), false);
    _costs.assign(_open.size(), std::numeric_limits<int>::max());
    _frontier.clear();
    _path.clear();
    Reach(start, 0, IndexOf(start), goal);

    for (int expansions = 0; !_frontier.empty() && expansions < _searchLimit;) {
        std::ranges::pop_heap(_frontier, std::greater());
        const std::size_t index = static_cast<std::uint32_t>(_frontier.back());
        _frontier.pop_back();
        if (index == IndexOf(goal)) {
            TracePath(start, goal);
            break;
        }
        // Reach pushes a cell again when its cost falls and leaves the old entry in the heap. Such
        // stale copies are skipped here and do not count towards the limit.
        if (!std::exchange(_expanded[index], true)) {
            Expand(index, goal);
            ++expansions;
        }
    }
    return _path;
}

GridPosition GridSearch::CellAt(std::size_t index) const {
    return {static_cast<int>(index) % _columns, static_cast<int>(index) / _columns};
}

void GridSearch::Reach(GridPosition cell, int cost, std::size_t from, GridPosition goal) {
    const std::size_t index = IndexOf(cell);
    if (_expanded[index] || cost >= _costs[index]) {
        return;
    }
    _costs[index] = cost;
    _parents[index] = from;
    const int estimate = cost + StraightCost * (std::abs(goal.Column - cell.Column) + std::abs(goal.Row - cell.Row));
    _frontier.push_back(static_cast<std::uint64_t>(estimate) << IndexBits | index);
    std::ranges::push_heap(_frontier, std::greater());
}

void GridSearch::Expand(std::size_t index, GridPosition goal) {
    const GridPosition center = CellAt(index);
    for (int row = std::max(center.Row - 1, 0); row <= std::min(center.Row + 1, _rows - 1); ++row) {
        for (int column = std::max(center.Column - 1, 0); column <= std::min(center.Column + 1, _columns - 1);
             ++column) {
            const GridPosition next{column, row};
            // The center is offered too, but Reach turns it down as already expanded.
            if (_open[IndexOf(next)] || next == goal) {
                const bool isDiagonal = column != center.Column && row != center.Row;
                Reach(next, _costs[index] + (isDiagonal ? DiagonalCost : StraightCost), index, goal);
            }
        }
    }
}

void GridSearch::TracePath(GridPosition start, GridPosition goal) {
    // When start and goal are the same cell the loop does not run, and the path is that one cell.
    for (GridPosition cell = goal; cell != start; cell = CellAt(_parents[IndexOf(cell)])) {
        _path.push_back(cell);
    }
    _path.push_back(start);
    std::ranges::reverse(_path);
}

} // namespace Corvel::Lockstep
