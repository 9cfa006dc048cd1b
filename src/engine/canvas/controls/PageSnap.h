#pragma once

#include "engine/canvas/controls/ScrollView.h"

namespace Corvel {

/// Makes a horizontal scroll view come to rest on pages, each as wide as its viewport. Pages count from the side that
/// the content reads from: the first is the rightmost where the interface reads from the right.
class PageSnap final : public Component {
public:
    /// The page that it now heads for, and the one before.
    Event<int, int> PageChanged;

    explicit PageSnap(ScrollView& view) : _view(view) {}

    int PageCount() const;
    int CurrentPage() const { return _page; }
    void GoToPage(int page, bool animated = true);
    /// Whether the pages run from the right, so that the next one lies to the left.
    bool RunsFromTheRight() const;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    float PageWidth() const;
    /// The view's offset, in the window's directions, at which `page` shows.
    float OffsetOf(int page) const;
    void Settle();

    Handle<ScrollView> _view;
    int _page = 0;
};

} // namespace Corvel
