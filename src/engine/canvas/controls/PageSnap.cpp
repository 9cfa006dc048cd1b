/*
 * Turns the end of a drag into a page number and keeps the scroll view gliding towards that page.
 * `Settle` picks the page when the view raises `DragEnded`, and `OnUpdate` renews the glide target
 * each frame without a drag, so the page stays in place when sizes change.
 */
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
        _view->SetOffset({OffsetOf(_page), _view->Offset().y});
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
        _view->GlideTo({OffsetOf(_page), _view->Offset().y});
    }
}

bool PageSnap::RunsFromTheRight() const {
    return _view->Content().IsMirrored();
}

float PageSnap::PageWidth() const {
    return std::max(_view->Viewport().Size().x, 1.f);
}

float PageSnap::OffsetOf(int page) const {
    // With three pages of 400 running from the right, page 0 shows at offset 800.
    return static_cast<float>(RunsFromTheRight() ? PageCount() - 1 - page : page) * PageWidth();
}

void PageSnap::Settle() {
    // A flick adds at most half a page. With pages 400 wide, offset 500 and velocity 600, 1.25 +
    // 0.375 rounds to 2.
    const float carried = std::clamp(_view->Velocity().x * FlickSeconds / PageWidth(), -0.5f, 0.5f);
    const int fromTheLeft = static_cast<int>(std::lround(_view->Offset().x / PageWidth() + carried));
    GoToPage(RunsFromTheRight() ? PageCount() - 1 - fromTheLeft : fromTheLeft);
}

} // namespace Corvel
