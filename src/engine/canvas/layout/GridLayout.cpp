/*
 * Places members in equal cells and reports the size that they need. The column count is either
 * set or derived from the inner width, and the row count follows from it, so the width must be
 * settled before the height is measured or arranged.
 */
#include "engine/canvas/layout/GridLayout.h"

#include <algorithm>

namespace Corvel {

LayoutSize GridLayout::Measure(LayoutAxis axis) const {
    const float padding = Padding().Total()[axis];
    if (axis == HorizontalAxis && _columns <= 0) {
        // With free columns the width decides the count, so only one cell is demanded.
        return {.min = padding + _cellSize.x};
    }
    const float size = padding + Span(axis, axis == HorizontalAxis ? _columns : RowCount());
    return {.min = size, .preferred = size};
}

void GridLayout::Arrange(LayoutAxis axis) {
    const int columns = ColumnCount();
    const float top = StartOf(VerticalAxis, Span(VerticalAxis, RowCount()));
    const auto& members = Members();
    const int count = static_cast<int>(members.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // Seven members in three columns leave one cell for row 2, which is then aligned by its
        // own span.
        const int cellsInRow = std::min(columns, count - row * columns);
        const Vector2 start{StartOf(HorizontalAxis, Span(HorizontalAxis, cellsInRow)), top};
        const Vector2 place = start + Vector2(i % columns, row) * (_cellSize + _spacing);
        members[static_cast<std::size_t>(i)]->PlaceFromStart(axis, place[axis], _cellSize[axis]);
    }
}

int GridLayout::ColumnCount() const {
    if (_columns > 0) {
        return _columns;
    }
    constexpr float Tolerance = 0.01f;
    const float pitch = std::max(_cellSize.x + _spacing.x, 1.f);
    // Each cell but the last has a gap, hence the added spacing: cells of 100 with gaps of 10 in
    // 320 give 330.01 / 110, so 3. The tolerance keeps rounding errors from losing a column.
    return std::max(1, static_cast<int>((InnerSize(HorizontalAxis) + _spacing.x + Tolerance) / pitch));
}

int GridLayout::RowCount() const {
    const int columns = ColumnCount();
    // Rounds up: 7 members in 3 columns give 9 / 3 = 3 rows.
    return (static_cast<int>(Members().size()) + columns - 1) / columns;
}

float GridLayout::Span(LayoutAxis axis, int cells) const {
    return cells > 0 ? static_cast<float>(cells) * (_cellSize[axis] + _spacing[axis]) - _spacing[axis] : 0.f;
}

} // namespace Corvel
