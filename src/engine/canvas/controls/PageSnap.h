#pragma once

#include "engine/canvas/controls/ScrollView.h"

namespace Corvel {

/// Makes a horizontal scroll view come to rest on pages, each as wide as its viewport.
class PageSnap final : public Component {
public:
    /// The page that it now heads for, and the one before.
    Event<int, int> PageChanged;

    explicit PageSnap(ScrollView& view) : _view(view) {}

    int PageCount() const;
    int CurrentPage() const { return _page; }
    void GoToPage(int page, bool animated = true);

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    float PageWidth() const;
    void Settle();

    Handle<ScrollView> _view;
    int _page = 0;
};

} // namespace Corvel
