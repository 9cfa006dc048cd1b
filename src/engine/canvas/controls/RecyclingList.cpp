/*
 * Maps a scroll position to a run of data indices and keeps cells for just that run.
 * `MeasureCells` asks the source for every size and lays the spans end to end; `ShowVisibleCells`
 * then compares them with the view, after each jump and each late update. Cells that leave are
 * deactivated and kept as spares, which the source takes back through `TakeCell`. The source is
 * asked only while its owner lives.
 */
#include "engine/canvas/controls/RecyclingList.h"

#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

void RecyclingList::SetSource(Object& owner, IListSource& source) {
    _sourceOwner = owner;
    _source = &source;
    _needsLoad = true;
}

void RecyclingList::Reload(float normalizedPosition) {
    MeasureCells();
    SetScrollPosition(normalizedPosition * ScrollSize());
}

void RecyclingList::Refresh() {
    // Read before measuring, which changes the content's size and with it the offset. A list that
    // got shorter clamps it.
    const float position = ScrollPosition();
    MeasureCells();
    SetScrollPosition(position);
}

Component* RecyclingList::CellAt(int dataIndex) const {
    const int place = dataIndex - _firstIndex;
    return place >= 0 && place < VisibleCount() ? _cells[static_cast<std::size_t>(place)].Get() : nullptr;
}

void RecyclingList::SetScrollPosition(float position) {
    Vector2 offset = _view->Offset();
    offset[_axis] = std::clamp(position, 0.f, ScrollSize());
    _view->SetOffset(offset);
    ShowVisibleCells();
}

float RecyclingList::NormalizedScrollPosition() const {
    return ScrollSize() > 0.f ? ScrollPosition() / ScrollSize() : 0.f;
}

float RecyclingList::PositionOf(int dataIndex, float viewFraction, float cellFraction) const {
    if (_spans.empty()) {
        return 0.f;
    }
    const Span& span = _spans[static_cast<std::size_t>(std::clamp(dataIndex, 0, CellCount() - 1))];
    // A cell from 200 to 300, centred in a view of 600, gives 250 - 300 = -50, which `JumpTo`
    // clamps to 0.
    return std::lerp(span.start, span.end, cellFraction) - viewFraction * _view->Viewport().Size()[_axis];
}

void RecyclingList::JumpTo(int dataIndex, float viewFraction, float cellFraction) {
    // A load still pending would scroll back to the start at the next late update and undo the
    // jump.
    if (_needsLoad) {
        MeasureCells();
    }
    SetScrollPosition(PositionOf(dataIndex, viewFraction, cellFraction));
}

void RecyclingList::OnLateUpdate() {
    if (_needsLoad) {
        Reload();
    }
    ShowVisibleCells();
}

Component* RecyclingList::TakeSpare(std::type_index type) {
    const auto found = std::ranges::find_if(_spares, [type](const Handle<Component>& spare) {
        const Component* cell = spare.Get();
        // The class must match exactly, since `TakeCell` casts without a check.
        return cell && typeid(*cell) == type;
    });
    if (found == _spares.end()) {
        return nullptr;
    }
    Component* cell = found->Get();
    _spares.erase(found);
    cell->Owner().SetActive(true);
    return cell;
}

void RecyclingList::MeasureCells() {
    _needsLoad = false;
    for (const Handle<Component>& cell : std::exchange(_cells, {})) {
        Recycle(cell);
    }
    _spans.clear();
    const bool isVertical = _axis == VerticalAxis;
    float end = isVertical ? _padding.top : _padding.left;
    const int count = _sourceOwner ? _source->GetNumberOfCells(*this) : 0;
    for (int i = 0; i < count; ++i) {
        const float start = i == 0 ? end : end + _spacing;
        // Negative sizes count as zero. With padding 10, spacing 5 and two cells of 100, the spans
        // are 10 to 110 and 115 to 215.
        end = start + std::max(_source->GetCellViewSize(*this, i), 0.f);
        _spans.push_back({start, end});
    }
    _view->Content().SetSize(_axis, end + (isVertical ? _padding.bottom : _padding.right));
    // The scroll range must reflect the new size before a caller clamps a position to it.
    Layout::Flush();
}

void RecyclingList::ShowVisibleCells() {
    if (!_sourceOwner) {
        return;
    }
    const float from = ScrollPosition() - _lookAhead;
    const float to = ScrollPosition() + _view->Viewport().Size()[_axis] + _lookAhead;
    // The run is half open, from the first span that ends after `from` up to the first that starts
    // at or after `to`. A cell that only touches the view's edge is left out.
    const int first = static_cast<int>(std::ranges::upper_bound(_spans, from, {}, &Span::end) - _spans.begin());
    const int end = static_cast<int>(std::ranges::lower_bound(_spans, to, {}, &Span::start) - _spans.begin());

    // Cells that left go first, so that the loops below can reuse them.
    for (; !_cells.empty() && _firstIndex < first; ++_firstIndex) {
        Recycle(_cells.front());
        _cells.pop_front();
    }
    while (!_cells.empty() && _firstIndex + VisibleCount() > end) {
        Recycle(_cells.back());
        _cells.pop_back();
    }
    if (_cells.empty()) {
        // After a far jump nothing is left, and the run starts afresh instead of filling the gap.
        _firstIndex = first;
    }
    for (; _firstIndex > first; --_firstIndex) {
        _cells.push_front(Show(_firstIndex - 1));
    }
    while (_firstIndex + VisibleCount() < end) {
        _cells.push_back(Show(_firstIndex + VisibleCount()));
    }
}

Handle<Component> RecyclingList::Show(int dataIndex) {
    const Span span = _spans[static_cast<std::size_t>(dataIndex)];
    Component& cell = _source->GetCellView(*this, dataIndex);
    cell.Owner().SetActive(true);
    RectTransform& rect = RectTransform::Of(cell.Owner());
    rect.Stretch(_padding);
    // Comes after `Stretch`, which sets both axes, to replace the one that scrolls.
    rect.PlaceFromStart(_axis, span.start, span.end - span.start);
    return cell;
}

void RecyclingList::Recycle(const Handle<Component>& cell) {
    if (cell) {
        CellRecycled.Raise(cell);
        cell->Owner().SetActive(false);
        _spares.push_back(cell);
    }
}

} // namespace Corvel
