/*
 * Keeps the state of each grid point in one flat array and moves it one way: untested, then tested
 * and perhaps free, then given a prize, then empty. SpawnInRect does the testing and giving, the
 * Mark methods take points out early, and RemoveSpawn clears a collected prize. No step but
 * Dispose makes a used point free again, so until then a point yields at most one prize.
 */
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"

#include "engine/math/Random.h"

#include <cmath>

namespace Corvel {

// Rows and columns run up to and including their maximum, hence the added ones. With MaxRows 2 and
// MaxCols 3 the stride is 4, there are 12 cells, and the last key lands on 2 * 4 + 3 = 11.
TriGridVirtualSpawn::TriGridVirtualSpawn(TriangularGrid grid, Validator validator, KindPicker pickPrizeType)
    : _grid(grid),
      _validatorFunc(std::move(validator)),
      _pickPrizeTypeFunc(std::move(pickPrizeType)),
      _stride(grid.MaxCols() + 1),
      _cells(static_cast<std::size_t>((grid.MaxRows() + 1) * _stride)) {}

bool TriGridVirtualSpawn::IsInBounds(GridKey key) const {
    return key.Row >= 0 && key.Row <= _grid.MaxRows() && key.Col >= 0 && key.Col <= _grid.MaxCols();
}

// A half side of zero or less excludes nothing; otherwise the border itself is excluded too.
bool TriGridVirtualSpawn::IsExcluded(Vector2 position, Vector2 center, float exclusionHalf) {
    return exclusionHalf > 0.f && std::abs(position.x - center.x) <= exclusionHalf &&
           std::abs(position.y - center.y) <= exclusionHalf;
}

int TriGridVirtualSpawn::SpawnInRect(Vector2 center, float halfWidth, float halfHeight, float exclusionHalf) {
    _unevaluatedBuffer.clear();
    _spawnCandidates.clear();
    const Vector2 half(halfWidth, halfHeight);
    ForEachInRect(center - half, center + half, [&](GridKey key) {
        const CellState& cell = _cells[CellIndex(key)];
        if (!cell.Evaluated) {
            _unevaluatedBuffer.push_back(key);
        } else if (cell.Available && !IsExcluded(cell.EvalPos, center, exclusionHalf)) {
            _spawnCandidates.push_back(key);
        }
    });

    // A few tests a frame, drawn at random from those still pending.
    const int pending = static_cast<int>(_unevaluatedBuffer.size());
    for (int i = 0; i < std::min(pending, ValidationBudgetPerFrame); ++i) {
        // The draw starts at i, so no point is tested twice; of 50 pending, 20 are tested and 30
        // stay for later frames.
        std::swap(_unevaluatedBuffer[i], _unevaluatedBuffer[Random::Range(i, pending)]);
        const GridKey key = _unevaluatedBuffer[i];
        CellState& cell = _cells[CellIndex(key)];
        cell.EvalPos = _grid.ComputePosition(key.Row, key.Col);
        cell.Available = _validatorFunc(cell.EvalPos);
        cell.Evaluated = true;
        if (cell.Available && !IsExcluded(cell.EvalPos, center, exclusionHalf)) {
            _spawnCandidates.push_back(key);
        }
    }

    // Shuffled, so that the capped kinds fall anywhere.
    for (int i = static_cast<int>(_spawnCandidates.size()) - 1; i > 0; --i) {
        std::swap(_spawnCandidates[i], _spawnCandidates[Random::Range(0, i + 1)]);
    }
    for (const GridKey key : _spawnCandidates) {
        CellState& cell = _cells[CellIndex(key)];
        // No longer free, so later calls pass it over and a later mark removes the prize without
        // counting it.
        cell.Available = false;
        cell.PrizeType = _pickPrizeTypeFunc();
        cell.SpawnPos = Vector3(cell.EvalPos, 0.f);
        cell.HasSpawn = true;
    }
    return static_cast<int>(_spawnCandidates.size());
}

// Needs a key within bounds, which ForEachInRect ensures. The count is taken before the flags
// change, as it depends on them; a second mark of the same point adds 0.
int TriGridVirtualSpawn::MarkUnavailable(GridKey key, bool countValidCells) {
    CellState& cell = _cells[CellIndex(key)];
    int counted = 0;
    if (countValidCells && IsNewlyInvalidated(cell) && _validatorFunc(_grid.ComputePosition(key.Row, key.Col))) {
        counted = 1;
    }
    cell.Evaluated = true;
    cell.Available = false;
    cell.HasSpawn = false;
    return counted;
}

// The half sizes only limit which points are visited; the exclusion square picks among them, so it
// should fit inside.
int TriGridVirtualSpawn::MarkCircleAreaUnavailable(Vector2 center, float halfWidth, float halfHeight,
                                                   float exclusionHalf, bool countValidCells) {
    int counted = 0;
    const Vector2 half(halfWidth, halfHeight);
    ForEachInRect(center - half, center + half, [&](GridKey key) {
        if (IsExcluded(_grid.ComputePosition(key.Row, key.Col), center, exclusionHalf)) {
            counted += MarkUnavailable(key, countValidCells);
        }
    });
    return counted;
}

int TriGridVirtualSpawn::MarkCircleUnavailable(Vector2 center, float radius, bool countValidCells) {
    if (radius <= 0.f) {
        return 0;
    }
    int counted = 0;
    const float radiusSqr = radius * radius;
    ForEachInRect(center - Vector2(radius), center + Vector2(radius), [&](GridKey key) {
        if (SqrDistance(_grid.ComputePosition(key.Row, key.Col), center) <= radiusSqr) {
            counted += MarkUnavailable(key, countValidCells);
        }
    });
    return counted;
}

std::optional<VirtualSpawn> TriGridVirtualSpawn::TryGetSpawn(GridKey key) const {
    if (!IsInBounds(key)) {
        return std::nullopt;
    }
    const CellState& cell = _cells[CellIndex(key)];
    return cell.HasSpawn ? std::optional(VirtualSpawn{cell.SpawnPos, cell.PrizeType}) : std::nullopt;
}

// Leaves the point tested and not free, so it gets no new prize.
void TriGridVirtualSpawn::RemoveSpawn(GridKey key) {
    if (IsInBounds(key)) {
        _cells[CellIndex(key)].HasSpawn = false;
    }
}

// Keeps the array's size, so keys still index it and TryGetSpawn finds nothing.
void TriGridVirtualSpawn::Dispose() {
    std::fill(_cells.begin(), _cells.end(), CellState{});
    _unevaluatedBuffer.clear();
    _spawnCandidates.clear();
}

} // namespace Corvel
