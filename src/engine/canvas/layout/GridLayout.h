#pragma once

#include "engine/canvas/layout/LayoutGroup.h"

namespace Corvel {

/// Cells of one size, row by row from the top left. A short last row follows the group's alignment.
class GridLayout final : public LayoutGroup {
public:
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { SetLayoutValue(_cellSize, size); }
    void SetSpacing(Vector2 spacing) { SetLayoutValue(_spacing, spacing); }
    /// With 0, as many as fit.
    void SetColumns(int columns) { SetLayoutValue(_columns, columns); }

    LayoutSize Measure(LayoutAxis axis) const override;
    void Arrange(LayoutAxis axis) override;

private:
    int ColumnCount() const;
    int RowCount() const;
    float Span(LayoutAxis axis, int cells) const;

    Vector2 _cellSize{100.f};
    Vector2 _spacing{0.f};
    int _columns = 0;
};

} // namespace Corvel
