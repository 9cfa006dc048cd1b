/*
 * Opens, closes and scrolls the panel. Show activates the node and fades it in, while Hide fades
 * it out and deactivates it at the end. Each kills the running fade first, so that reopening
 * during a close is not followed by the old deactivation.
 */
#include "ui/leaderboard/LeaderboardView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "ui/components/UIFeedback.h"

namespace Corvel {

namespace {

constexpr float FadeInSeconds = 0.15f;
constexpr float FadeOutSeconds = 0.25f;
constexpr float FocusSeconds = 0.2f;

float RowsAboveFocus() {
    // 1080 by 2160 just counts as tall and gets 3 rows; 1080 by 1920 gets 2.5.
    const bool isTall = Screen::Width() * 2 <= Screen::Height();
    return isTall ? 3.f : 2.5f;
}

} // namespace

void AnyLeaderboardView::OnStart() {
    _closeButton->Clicked.Subscribe(this, &AnyLeaderboardView::OnCloseButtonClicked);
}

void AnyLeaderboardView::Show() {
    Owner().SetActive(true);
    _fade.Kill();
    _fade = Tween::Fade(*_canvasGroup, 1.f, FadeInSeconds);
    UIFeedback::Play(HapticGroups::None, "IngamePopup");
    SetOpenFlags(true);
    if (!_playOpenAnimation) {
        // Without the animation the Open flag is not set on this animator, so its open state is
        // played directly.
        _animator->Play("LeaderboardOpenIdle");
    }
}

void AnyLeaderboardView::Hide(bool instant) {
    SetOpenFlags(false);
    HasProgress = false;
    _fade.Kill();
    _fade = Tween::Fade(*_canvasGroup, 0.f, FadeOutSeconds).OnComplete(this, [this] { Owner().SetActive(false); });
    if (instant) {
        _fade.Complete();
    } else {
        UIFeedback::Play(HapticGroups::None, "SettingsTab_Close");
    }
}

void AnyLeaderboardView::SetOpenFlags(bool isOpen) const {
    if (_playOpenAnimation) {
        _animator->SetBool("Open", isOpen);
    }
    if (_buttonAnimator) {
        _buttonAnimator->SetBool("Open", isOpen);
    }
}

void AnyLeaderboardView::Focus(int index, bool instantly) {
    // The positions below depend on the list's cells, so a changed count is loaded first.
    if (_listScroller->CellCount() != _itemsCount) {
        RefreshData();
    }
    // With rows of 132, a row at 1320 on a tall screen gives 924.
    const float target = _listScroller->PositionOf(index) - _itemHeight * RowsAboveFocus();
    const auto scrollTo = [this](float position) { _listScroller->SetScrollPosition(position); };
    if (instantly) {
        scrollTo(target);
    }
    // Stopped so that two tweens do not write the position together; the new one starts wherever
    // the list stands.
    _scroll.Kill();
    _scroll = Tween::Value(this, _listScroller->ScrollPosition(), target, FocusSeconds, scrollTo);
}

} // namespace Corvel
