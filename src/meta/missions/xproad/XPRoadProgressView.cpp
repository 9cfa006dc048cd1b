/*
 * Feeds a recycled list of steps and keeps a progress bar aligned with it, converting between step
 * indexes, list rows that run the other way, and heights in the scrolled content. Initialize has
 * to run first: it stores the configuration, sizes the lock states and hooks the scroll event. The
 * list then pulls cells through GetCellView, which registers them by step so that
 * RefreshAfterRankUp and GetRewardStepView can reach them. Lock states come from step completion
 * and are rebuilt before cells are given new data. The bar does not scroll by itself, so MoveBar
 * has to follow a change of scroll position.
 */
#include "meta/missions/xproad/XPRoadProgressView.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <cmath>

namespace Corvel {

// The configuration is kept by address, so it has to outlive this view. Without a list the method
// returns before storing it, which leaves StepCount at 0.
void XPRoadProgressView::Initialize(const XPRoadModel& configuration) {
    if (!_scroller) {
        VandorLogger::LogError("XPRoadProgressView is missing its reference _scroller");
        return;
    }
    _configuration = &configuration;
    // MoveBar adds the scroll to these resting offsets; adding it to the current ones would pile
    // up from call to call.
    _barOffsetMin = _barRect->OffsetMin();
    _barOffsetMax = _barRect->OffsetMax();
    _stepNames.clear();
    for (const XPRoadStepModel& step : configuration.Steps) {
        _stepNames.push_back("XP Step " + std::to_string(step.Index));
    }
    // Sized before RebuildOverlayStates, which walks this vector and reads the step at the same
    // position. Names and states are both ready before the list gets its source and can ask for
    // cells.
    _overlayStates.assign(configuration.Steps.size(), LockedOverlayState::Unlocked);
    RebuildOverlayStates();
    _scroller->SetSource(*this, *this);
    _scroller->View().Scrolled.Subscribe(this, [this](Vector2) { MoveBar(ScrollPosition()); });
}

void XPRoadProgressView::OnDestroy() {
    // The tween's callback and the scroll subscription both capture this view, so they end with
    // it.
    _focusTween.Kill();
    if (_scroller) {
        _scroller->View().Scrolled.UnsubscribeAll(this);
    }
}

int XPRoadProgressView::StepCount() const {
    return _configuration ? static_cast<int>(_configuration->Steps.size()) : 0;
}

int XPRoadProgressView::GetNumberOfCells(RecyclingList& /*list*/) {
    return StepCount();
}

float XPRoadProgressView::GetCellViewSize(RecyclingList& /*list*/, int /*dataIndex*/) {
    return _stepViewSize;
}

Component& XPRoadProgressView::GetCellView(RecyclingList& list, int dataIndex) {
    // With 10 steps, row 0 shows step 9 and row 9 shows step 0. ToIndex is its own inverse, so the
    // same call converts either way.
    const int stepIndex = ToIndex(dataIndex);
    XPRoadStepView& cell = list.TakeCell<XPRoadStepView>();
    // A recycled cell may still be registered under the step it showed before. That entry is
    // dropped only if it still points to this cell, since another cell may have taken over the
    // step.
    if (cell.Data() && cell.Data()->Index != stepIndex) {
        const auto registered = _activeStepViews.find(cell.Data()->Index);
        if (registered != _activeStepViews.end() && registered->second.Get() == &cell) {
            _activeStepViews.erase(registered);
        }
    }
    cell.Owner().SetName(_stepNames[static_cast<std::size_t>(stepIndex)]);
    cell.SetData(_configuration->Steps[static_cast<std::size_t>(stepIndex)], GetLockedOverlayState(stepIndex));
    _activeStepViews[stepIndex] = cell;
    // A locked block reaches into the step below it, whose title stands over it only if that step draws later:
    // the cells draw from the highest step down, whichever spare the list handed out.
    for (auto view = _activeStepViews.rbegin(); view != _activeStepViews.rend(); ++view) {
        if (view->second) {
            view->second->Owner().SetAsLastSibling();
        }
    }
    return cell;
}

// Marks the outermost incomplete steps as the ends of the locked block. If steps 0 to 2 of 6 are
// completed, 3 becomes FirstLocked, 4 MiddleLocked and 5 LastLocked; a completed step between the
// ends would stay Unlocked.
void XPRoadProgressView::RebuildOverlayStates() {
    std::ranges::fill(_overlayStates, LockedOverlayState::Unlocked);
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < _overlayStates.size(); ++i) {
        if (_configuration->Steps[i].IsCompleted()) {
            continue;
        }
        _overlayStates[i] = LockedOverlayState::MiddleLocked;
        if (first < 0) {
            first = static_cast<int>(i);
        }
        last = static_cast<int>(i);
    }
    if (first < 0) {
        return;
    }
    if (first == last) {
        _overlayStates[static_cast<std::size_t>(first)] = LockedOverlayState::SingleLocked;
        return;
    }
    _overlayStates[static_cast<std::size_t>(first)] = LockedOverlayState::FirstLocked;
    _overlayStates[static_cast<std::size_t>(last)] = LockedOverlayState::LastLocked;
}

void XPRoadProgressView::SetData(bool justRankedUp) {
    // Runs before MoveBar, which reads the top offset chosen here.
    UpdateLastStepState(justRankedUp);
    RebuildOverlayStates();
    _activeStepViews.clear();
    ReloadKeepingPosition();
    MoveBar(ScrollPosition());
}

void XPRoadProgressView::ReloadKeepingPosition() {
    const float size = _scroller->ScrollSize();
    // Reload takes a share of the scroll range, so position 300 of 1200 becomes 0.25. A list too
    // short to scroll gives 0 instead of dividing by zero.
    const float normalized = size > 0.f ? Math::Clamp01(_scroller->ScrollPosition() / size) : 0.f;
    _scroller->Reload(normalized);
}

// Updates the registered cells in place, without a reload. The steps must already be marked
// completed, because the lock states are read from them; entries whose cell is gone, inactive or
// showing another step are skipped.
void XPRoadProgressView::RefreshAfterRankUp() {
    UpdateLastStepState(true);
    RebuildOverlayStates();
    for (const auto& [stepIndex, view] : _activeStepViews) {
        if (view && view->Owner().ActiveInHierarchy() && view->Data() && view->Data()->Index == stepIndex) {
            view->SetData(*view->Data(), GetLockedOverlayState(stepIndex));
        }
    }
    MoveBar(ScrollPosition());
}

void XPRoadProgressView::UpdateLastStepState(bool justRankedUp) {
    // After a rank-up the current step counts; otherwise it is the one cached for the visit, so
    // the bar does not run ahead of the celebration. Below the last step the fill is left as it
    // was.
    const int reference = justRankedUp ? _road->CurrentStepIndex() : _road->CachedStateOnXPRoadVisited().StepIndex();
    if (XPRoadHelper::IsLastStep(reference)) {
        _filledSafeZone->SetActive(true);
        SetProgress(1.f);
        _barTopOffset = FullRoadTopOffset;
    } else {
        _filledSafeZone->SetActive(false);
        _barTopOffset = 0.f;
    }
}

void XPRoadProgressView::SetProgress(float progress) const {
    const float shown = GetVisualProgress(progress);
    _bar->SetFillAmount(shown);
    // The handle depends on the raw progress, not the drawn height, and disappears once the road
    // is full.
    _progressHandle->Owner().SetActive(progress < 1.f);
    _progressHandle->SetAnchorMin({0.5f, shown});
    _progressHandle->SetAnchorMax({0.5f, shown});
    _progressHandle->SetAnchoredPosition({0.f, 0.f});
}

void XPRoadProgressView::SetXp(int xp) const {
    _playerXpText->SetText(XPRoadHelper::FormatXp(xp, true));
}

float XPRoadProgressView::GetCellLocalYContentPosition(int stepIndex) const {
    const float scrollSize = _scroller->ScrollSize();
    const float viewport = _scroller->View().Viewport().Size().y;
    // Scroll range plus viewport is the content height, and PositionOf measures from the top, so
    // this turns it into a height from the bottom. With ten cells of 200 and no padding, step 0
    // lies at 2000 - 1800 - 200 + 100 = 100, its middle.
    return scrollSize + viewport - _scroller->PositionOf(ToIndex(stepIndex)) - _stepViewSize + _barCellLocalY;
}

// Maps progress to the share of the bar that reaches the matching cell. In that same list,
// progress 0.25 is 2.5 steps, halfway between the middles at 500 and 700, so the result is 600 /
// 2000 = 0.3.
float XPRoadProgressView::GetVisualProgress(float progress) const {
    const float content = _scroller->ScrollSize() + _scroller->View().Viewport().Size().y;
    const int count = StepCount();
    if (count == 0 || content <= 0.f) {
        return Math::Clamp01(progress);
    }
    const auto n = static_cast<float>(count);
    const float along = Math::Clamp(n * progress, 0.f, n);
    float y = 0.f;
    if (along <= n - 1.f) {
        const int k = static_cast<int>(std::floor(along));
        const float from = GetCellLocalYContentPosition(k);
        const float to = GetCellLocalYContentPosition(std::min(k + 1, count - 1));
        y = from + Math::Clamp01(along - static_cast<float>(k)) * (to - from);
    } else {
        // The last stretch has no next cell and runs from the last middle to the top of the
        // content: progress 0.95 gives 1950 / 2000 = 0.975.
        const float from = GetCellLocalYContentPosition(count - 1);
        y = from + Math::Clamp01(along - (n - 1.f)) * (content - from);
    }
    return Math::Clamp01(y / content);
}

// Moves both ends by the scroll, so the bar keeps the content's height. With a range of 1200 and
// position 300, the bottom lies 900 below its resting offset and the top 300 above.
void XPRoadProgressView::MoveBar(float scrollPosition) const {
    const float scrollSize = _scroller->ScrollSize();
    _barRect->SetOffsets({_barOffsetMin.x, _barOffsetMin.y + scrollPosition - scrollSize},
                         {_barOffsetMax.x, _barOffsetMax.y + scrollPosition + _barTopOffset});
}

void XPRoadProgressView::FocusStep(int stepIndex, bool instant) {
    // An earlier tween or leftover scroll momentum would otherwise keep moving the list away from
    // the new target.
    _focusTween.Kill();
    _scroller->View().StopMovement();
    const float target = GetFocusedScrollPosition(stepIndex);
    if (instant) {
        SetScrollPosition(target);
        return;
    }
    _focusTween = Tween::Value(this, ScrollPosition(), target, FocusSeconds,
                               [this](float position) { SetScrollPosition(position); })
                      .Ease(Ease::OutCubic)
                      .Link(Owner());
}

float XPRoadProgressView::ScrollPosition() const {
    return _scroller->ScrollPosition();
}

void XPRoadProgressView::SetScrollPosition(float position) const {
    // The inner max keeps the upper bound from falling below 0 when the content is shorter than
    // the viewport.
    _scroller->SetScrollPosition(Math::Clamp(position, 0.f, std::max(_scroller->ScrollSize(), 0.f)));
    MoveBar(ScrollPosition());
}

float XPRoadProgressView::GetFocusedScrollPosition(int stepIndex) const {
    const float viewport = _scroller->View().Viewport().Size().y;
    // Centres the cell: a top at 1400 with a viewport of 1000 and a cell of 200 gives 1400 - 400 =
    // 1000. Steps near either end stay off-centre because of the clamp.
    const float position = _scroller->PositionOf(ToIndex(stepIndex)) - (viewport - _stepViewSize) / 2.f;
    return Math::Clamp(position, 0.f, std::max(_scroller->ScrollSize(), 0.f));
}

// Trusts a registered cell only while it is alive, active and still showing this step; otherwise
// the entry is dropped and the list is asked. The result is empty when the list has no such cell,
// so callers must test it.
Handle<XPRoadStepView> XPRoadProgressView::GetRewardStepView(int stepIndex) {
    if (const auto registered = _activeStepViews.find(stepIndex); registered != _activeStepViews.end()) {
        const Handle<XPRoadStepView>& view = registered->second;
        if (view && view->Owner().ActiveInHierarchy() && view->Data() && view->Data()->Index == stepIndex) {
            return view;
        }
        _activeStepViews.erase(registered);
    }
    Component* cell = _scroller->CellAt(ToIndex(stepIndex));
    auto* step = dynamic_cast<XPRoadStepView*>(cell);
    if (!step) {
        return {};
    }
    _activeStepViews[stepIndex] = *step;
    return *step;
}

XPRoadProgressView::LockedOverlayState XPRoadProgressView::GetLockedOverlayState(int stepIndex) const {
    if (stepIndex < 0 || stepIndex >= static_cast<int>(_overlayStates.size())) {
        return LockedOverlayState::Unlocked;
    }
    return _overlayStates[static_cast<std::size_t>(stepIndex)];
}

bool XPRoadProgressView::HasLockedOverlayStateForStep(int stepIndex) const {
    // Only tells whether the index has an entry, which may itself be Unlocked.
    return stepIndex >= 0 && stepIndex < static_cast<int>(_overlayStates.size());
}

} // namespace Corvel
