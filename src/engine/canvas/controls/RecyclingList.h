#pragma once

#include "engine/canvas/controls/ScrollView.h"

#include <deque>
#include <typeindex>

namespace Corvel {

class RecyclingList;

/// Tells a recycling list what it holds.
class IListSource {
public:
    virtual ~IListSource() = default;

    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    /// Along the list.
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    /// Takes a cell with `list.TakeCell` and fills all of it, since it may have shown other data.
    virtual Component& GetCellView(RecyclingList& list, int dataIndex) = 0;
};

/// A scrolling list of any length in which only the visible cells exist. Positions count from the top or the left.
class RecyclingList final : public Component {
public:
    /// A cell is about to be put aside.
    Event<Handle<Component>> CellRecycled;

    RecyclingList(ScrollView& view, LayoutAxis axis) : _view(view), _axis(axis) {}

    ScrollView& View() const { return *_view; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    void SetPadding(const Insets& padding) { _padding = padding; }
    /// Keeps cells alive this far outside the view.
    void SetLookAhead(float distance) { _lookAhead = distance; }

    /// The list stops asking once `owner` is destroyed. It loads at its next update, unless `Reload` comes first.
    void SetSource(Object& owner, IListSource& source);

    /// A cell of class `Cell` that was put aside, or a new one from `build(Node& parent)`.
    template <class Cell, class Build>
    Cell& TakeCell(Build&& build) {
        Component* spare = TakeSpare(typeid(Cell));
        return spare ? static_cast<Cell&>(*spare) : *build(_view->Content().Owner());
    }
    template <class Cell>
    Cell& TakeCell() {
        return TakeCell<Cell>(&Cell::Build);
    }

    /// Asks for the count, the sizes and the visible cells anew, and scrolls to a fraction of the way.
    void Reload(float normalizedPosition = 0.f);
    /// The same, staying where it is.
    void Refresh();

    int CellCount() const { return static_cast<int>(_spans.size()); }
    /// The cell that shows this index now, or null.
    Component* CellAt(int dataIndex) const;
    int FirstVisibleIndex() const { return _firstIndex; }
    int VisibleCount() const { return static_cast<int>(_cells.size()); }

    float ScrollPosition() const { return _view->Offset()[_axis]; }
    void SetScrollPosition(float position);
    /// The largest scroll position.
    float ScrollSize() const { return _view->Range()[_axis]; }
    float NormalizedScrollPosition() const;
    float LinearVelocity() const { return _view->Velocity()[_axis]; }

    /// The scroll position, not clamped, that puts a fraction of the cell at a fraction of the view.
    float PositionOf(int dataIndex, float viewFraction = 0.f, float cellFraction = 0.f) const;
    void JumpTo(int dataIndex, float viewFraction = 0.f, float cellFraction = 0.f);

protected:
    void OnLateUpdate() override;

private:
    struct Span {
        float start = 0.f;
        float end = 0.f;
    };

    Component* TakeSpare(std::type_index type);
    void MeasureCells();
    void ShowVisibleCells();
    Handle<Component> Show(int dataIndex);
    void Recycle(const Handle<Component>& cell);

    Handle<ScrollView> _view;
    LayoutAxis _axis;
    float _spacing = 0.f;
    float _lookAhead = 0.f;
    Insets _padding;

    Handle<Object> _sourceOwner;
    IListSource* _source = nullptr;
    bool _needsLoad = false;

    std::vector<Span> _spans;
    std::deque<Handle<Component>> _cells;
    int _firstIndex = 0;
    std::vector<Handle<Component>> _spares;
};

} // namespace Corvel
