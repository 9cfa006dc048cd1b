#include "engine/canvas/controls/PageSnap.h"

#include "engine/canvas/layout/Layout.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

/// A flick counts as far as it would carry in this time.
constexpr float FlickSeconds = 0.25f;

} // namespace

int PageSnap::PageCount() const {
    return 1 + static_cast<int>(std::lround(_view->Range().x / PageWidth()));
}

void PageSnap::GoToPage(int page, bool animated) {
    Layout::Flush();
    const int previous = std::exchange(_page, std::clamp(page, 0, PageCount() - 1));
    if (!animated) {
        _view->SetOffset({static_cast<float>(_page) * PageWidth(), _view->Offset().y});
    }
    if (_page != previous) {
        PageChanged.Raise(_page, previous);
    }
}

void PageSnap::OnWake() {
    _view->DragEnded.Subscribe(this, &PageSnap::Settle);
}

void PageSnap::OnUpdate() {
    if (!_view->IsDragging()) {
        _view->GlideTo({static_cast<float>(_page) * PageWidth(), _view->Offset().y});
    }
}

float PageSnap::PageWidth() const {
    return std::max(_view->Viewport().Size().x, 1.f);
}

void PageSnap::Settle() {
    const float carried = std::clamp(_view->Velocity().x * FlickSeconds / PageWidth(), -0.5f, 0.5f);
    GoToPage(static_cast<int>(std::lround(_view->Offset().x / PageWidth() + carried)));
}

} // namespace Corvel
