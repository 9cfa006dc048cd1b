#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Animator;
class Button;

/// A panel with a long list of rows of one height, whatever their type.
class AnyLeaderboardView : public AsyncBehaviour, public IListSource {
public:
    /// For subclasses and owners; hiding clears it.
    bool HasProgress = false;

    void Show();
    void Hide(bool instant);
    /// Fills the rows again, from the top.
    void RefreshData() const { _listScroller->Reload(); }
    /// Scrolls to a row, with a few rows still in view above it.
    virtual void Focus(int index, bool instantly);

    int ItemsCount() const { return _itemsCount; }
    float ItemHeight() const { return _itemHeight; }

    int GetNumberOfCells(RecyclingList& /*list*/) override { return _itemsCount; }
    float GetCellViewSize(RecyclingList& /*list*/, int /*dataIndex*/) override { return _itemHeight; }

protected:
    /// For a subclass's template: the panel, its title, its close button and the list.
    void BuildPanel(const char* titleTerm, float itemHeight);

    void OnStart() override;
    virtual void OnCloseButtonClicked() { Hide(false); }

    Handle<RecyclingList> _listScroller;
    /// That of the button which opens the panel, if it has one.
    Handle<Animator> _buttonAnimator;
    int _itemsCount = 100;
    bool _playOpenAnimation = true;

private:
    void SetOpenFlags(bool isOpen) const;

    Handle<CanvasGroup> _canvasGroup;
    Handle<Animator> _animator;
    Handle<Button> _closeButton;
    float _itemHeight = 0.f;
    Tween _fade;
    Tween _scroll;
};

/// The same for rows of class `T`, which `T::Build` makes.
template <class T>
class LeaderboardView : public AnyLeaderboardView {
public:
    Component& GetCellView(RecyclingList& list, int dataIndex) final {
        T& row = list.TakeCell<T>();
        RecycleItem(row, dataIndex);
        return row;
    }

protected:
    /// Sets all of the row, which may have shown another entry.
    virtual void RecycleItem(T& itemView, int dataIndex) = 0;
};

} // namespace Corvel
