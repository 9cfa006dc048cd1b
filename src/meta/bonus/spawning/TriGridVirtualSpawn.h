#pragma once

#include "engine/math/Vector.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "utils/geometry/TriangularGrid.h"

#include <functional>
#include <optional>
#include <vector>

namespace Corvel {

/// A prize decided for a point of the grid, whether or not it stands there yet.
struct VirtualSpawn {
    Vector3 Position{0.f};
    BonusGamePrizeType PrizeType = BonusGamePrizeType::Coins;
};

/// The bonus round's grid over the whole arena, decided lazily: a few points a frame around the player are tested
/// and, when they may hold a prize, given one. Nothing is made here; the materializer builds what is near.
class TriGridVirtualSpawn {
public:
    static constexpr int ValidationBudgetPerFrame = 20;

    struct CellState {
        bool Evaluated = false;
        /// Valid, and free for a prize.
        bool Available = false;
        Vector2 EvalPos{0.f};
        bool HasSpawn = false;
        Vector3 SpawnPos{0.f};
        BonusGamePrizeType PrizeType = BonusGamePrizeType::Coins;
    };

    using Validator = std::function<bool(Vector2)>;
    using KindPicker = std::function<BonusGamePrizeType()>;

    TriGridVirtualSpawn(TriangularGrid grid, Validator validator, KindPicker pickPrizeType);

    const TriangularGrid& Grid() const { return _grid; }
    int CellIndex(GridKey key) const { return key.Row * _stride + key.Col; }
    bool IsInBounds(GridKey key) const;
    const CellState& Cell(GridKey key) const { return _cells[CellIndex(key)]; }
    bool IsValid(Vector2 point) const { return _validatorFunc(point); }

    /// Answers how many points were given a prize. Those within `exclusionHalf` of the centre wait for a later call.
    int SpawnInRect(Vector2 center, float halfWidth, float halfHeight, float exclusionHalf);
    int SpawnInSquare(Vector2 center, float halfSide, float exclusionHalf) {
        return SpawnInRect(center, halfSide, halfSide, exclusionHalf);
    }
    /// Takes the points of the square of `exclusionHalf` about the centre out of play; when counting, answers how
    /// many valid points that were still free it took.
    int MarkCircleAreaUnavailable(Vector2 center, float halfWidth, float halfHeight, float exclusionHalf,
                                  bool countValidCells);
    int MarkCircleUnavailable(Vector2 center, float radius, bool countValidCells);
    std::optional<VirtualSpawn> TryGetSpawn(GridKey key) const;
    void RemoveSpawn(GridKey key);
    void Dispose();

    /// The inclusive rows and columns of a rectangle, clipped to the grid.
    template <class Visit>
    void ForEachInRect(Vector2 min, Vector2 max, Visit visit) const;

private:
    static bool IsExcluded(Vector2 position, Vector2 center, float exclusionHalf);
    /// Not yet evaluated, or still free: a mark that takes it counts.
    bool IsNewlyInvalidated(const CellState& cell) const { return !cell.Evaluated || cell.Available; }
    int MarkUnavailable(GridKey key, bool countValidCells);

    TriangularGrid _grid;
    Validator _validatorFunc;
    KindPicker _pickPrizeTypeFunc;
    int _stride = 0;
    std::vector<CellState> _cells;
    std::vector<GridKey> _unevaluatedBuffer;
    std::vector<GridKey> _spawnCandidates;
};

template <class Visit>
void TriGridVirtualSpawn::ForEachInRect(Vector2 min, Vector2 max, Visit visit) const {
    const int lastRow = std::min(_grid.MaxRows(), _grid.WorldToRow(max.y));
    for (int row = std::max(0, _grid.WorldToRow(min.y)); row <= lastRow; ++row) {
        const int lastCol = std::min(_grid.MaxCols(), _grid.WorldToCol(max.x, row));
        for (int col = std::max(0, _grid.WorldToCol(min.x, row)); col <= lastCol; ++col) {
            visit(GridKey{row, col});
        }
    }
}

} // namespace Corvel
