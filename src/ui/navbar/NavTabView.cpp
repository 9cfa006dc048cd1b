/*
 * Holds the state of one tab and redraws it when that changes: active or idle, locked or open,
 * with its badges. The toggle's own event and the bar both call SetTabActive, which acts on a real
 * change, animates the icon and title, and refreshes the badges. Locking is separate and goes
 * through SetUnlockedState, which either snaps to the new look or plays AnimateLockOpen. Load does
 * the one-time wiring, and SetUnlockedState calls it itself, so a tab can be unlocked before the
 * bar has loaded it.
 */
#include "ui/navbar/NavTabView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/navbar/NavBarBadges.h"

namespace Corvel {

namespace {

constexpr float IconSeconds = 0.1f;
constexpr float ActiveIconScale = 1.35f;
constexpr float TitleSeconds = 0.15f;
constexpr float TitleStartScale = 0.5f;

constexpr float UnlockSeconds = 0.3f;
constexpr float OpenLockScale = 2.f;
constexpr float IconAppearsAfter = 0.25f;
// Counted from the icon's appearance, so the toggle works from 0.25 + 0.1 = 0.35 s. That falls
// after the lock's 0.3 s fade but before the icon has finished growing at 0.55 s.
constexpr float UsableAfterIcon = 0.1f;

} // namespace

void NavTabView::SetCustomLook(Handle<Animator> animation, Handle<Node> activeState, bool disableSelection) {
    _customAnimation = std::move(animation);
    _activeState = std::move(activeState);
    _disableSelection = disableSelection;
}

void NavTabView::Load() {
    // A second call returns here, so the toggle's event is not subscribed twice.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    _toggle->ValueChanged.Subscribe(this, &NavTabView::SetTabActive);
    _title->Owner().SetActive(false);
    UpdateNotification();
}

void NavTabView::Initialize(std::string term, std::string fallback, bool isUnlocked) {
    _title->SetLocalizedText([term = std::move(term), fallback = std::move(fallback)] {
        return Localization::Capitalize(Localization::ToLower(Localization::TranslateOr(term, fallback)));
    });
    UpdateNotification();
    SetUnlockedState(isUnlocked, /*animated=*/false);
}

void NavTabView::OnEnable() {
    // An animator forgets its pose while it is disabled.
    if (_customAnimation && _disableSelection && _isInitialized) {
        _customAnimation->SetTrigger(_isActive ? AnimatorId("ForcedActive") : AnimatorId("ForcedIdle"));
    }
}

void NavTabView::SetTitleReach(float before, float after) {
    RectTransform& rect = RectTransform::Of(_title->Owner());
    // The offsets are measured from the tab's sides, so a reach of 36 before it puts the left edge
    // at -36, outside the tab, and -10 puts it at 10, inside. The vertical offsets are kept.
    rect.SetOffsets({-before, rect.OffsetMin().y}, {after, rect.OffsetMax().y});
}

void NavTabView::SetTabActive(bool active) {
    // One tap can arrive twice, from the toggle and from the bar's ActivateTab; the second call
    // finds the state already set and does not restart the animation.
    if (std::exchange(_isActive, active) == active) {
        return;
    }
    // Notifying here would raise ValueChanged again and bring the call back to this method.
    _toggle->SetOnWithoutNotify(active);
    AnimateState();
    UpdateNotification();
}

void NavTabView::AnimateState() {
    _stateAnimation.Kill();
    _stateAnimation = Tween::Sequence()
                          .Unscaled()
                          .Append(Tween::AnchoredMoveY(*_image, _isActive ? ActiveHeight : IdleHeight, IconSeconds))
                          .Join(Tween::Scale(_image->Owner(), _isActive ? ActiveIconScale : 1.f, IconSeconds));
    Node& title = _title->Owner();
    title.SetActive(_isActive && !_disableSelection);
    // Only a title that has just been shown grows in, from half size over 0.15 s. A tab that goes
    // idle loses its title at once, while its icon still moves down.
    if (title.ActiveSelf()) {
        title.SetLocalScale(TitleStartScale);
        _stateAnimation.Join(Tween::Scale(title, 1.f, TitleSeconds));
    }
    if (_activeState) {
        _activeState->SetActive(_isActive);
    }
    if (_customAnimation) {
        _customAnimation->SetInteger("Active", _isActive ? 1 : 0);
    }
}

void NavTabView::SetNotificationActive(bool active, NotificationIconType iconType) {
    _isNotificationActive = active;
    _notificationIconType = iconType;
    UpdateNotification();
}

void NavTabView::SetNotificationCount(int count, int max) {
    _notificationCount = count;
    _notificationMax = max;
    // A positive count turns the badge on by itself, but only on an idle tab: on the active one
    // the flag stays false, and the count is merely stored. A count of zero does not turn the flag
    // off.
    if (count > 0 && !_isNotificationActive) {
        SetNotificationActive(!_isActive, NotificationIconType::Default);
    }
    _notificationView->SetCount(count, max);
}

void NavTabView::SetSecondaryNotificationActive(bool active, bool isNew) {
    _isSecondaryNotificationActive = active;
    _isSecondaryNotificationNew = isNew;
    UpdateNotification();
}

void NavTabView::UpdateNotification() const {
    _notificationView->SetSprite(NotificationIconHelper::GetNotificationIcon(_notificationIconType));
    // The active tab hides its badges without clearing their flags, so they return when it goes
    // idle.
    _notificationView->SetShown(_isNotificationActive && !_isActive);
    _notificationView->SetCount(_notificationCount, _notificationMax);
    _secondaryNotificationView->SetShown(_isSecondaryNotificationActive && !_isActive);
    _secondaryNotificationView->SetType(_isSecondaryNotificationNew);
}

void NavTabView::AddLockedClickCallback(Action clickWhileLocked) const {
    // No owner is given to the subscription, so the callback has to guard its own lifetime, as
    // NavBarUnlocksController does with WhileAlive.
    Owner().Get<UIButtonView>()->LockClicked.Subscribe(std::move(clickWhileLocked));
}

void NavTabView::SetUnlockedState(bool isUnlocked, bool animated) {
    Load();
    // _isUnlocked changes at once, so IsUnlocked() is already true while the lock is still
    // opening. When nothing changes, only the toggle is set, and a running animation is left to
    // finish.
    if (std::exchange(_isUnlocked, isUnlocked) == isUnlocked) {
        _toggle->SetInteractable(isUnlocked);
    } else if (isUnlocked && animated && _lockedState->Owner().ActiveSelf()) {
        AnimateLockOpen(InitMainTokenSource()).Forget();
    } else {
        // An opening may be under way: its token source is cleared and its tween killed, so that
        // neither acts on the new state. The scale is restored because the animation starts the
        // icon from zero.
        ClearMainTokenSource();
        _lockAnimation.Kill();
        _unlockedState->SetLocalScale(1.f);
        ShowLockState();
    }
}

void NavTabView::ShowLockState() {
    _toggle->SetInteractable(_isUnlocked);
    _unlockedState->SetActive(_isUnlocked);
    _lockedState->Owner().SetActive(!_isUnlocked);
    // The opening leaves the lock at double size, transparent and with the open picture; these
    // resets make it appear whole and closed the next time the tab is locked.
    _lockedState->Owner().SetLocalScale(1.f);
    _lockedState->SetAlpha(1.f);
    _lock->SetSprite(Art::Get("lock"));
}

Task<> NavTabView::AnimateLockOpen(CancellationToken token) {
    // Set before the node is activated, so that the icon does not show at full size first.
    _unlockedState->SetLocalScale(0.f);
    _unlockedState->SetActive(true);
    _lock->SetSprite(Art::Get("unlock"));
    _lockAnimation =
        Tween::Sequence()
            .Unscaled()
            .Append(Tween::Fade(*_lockedState, 0.f, UnlockSeconds).Ease(Ease::InSine))
            .Join(Tween::Scale(_lockedState->Owner(), OpenLockScale, UnlockSeconds).Ease(Ease::OutCubic))
            .Insert(IconAppearsAfter, Tween::Scale(*_unlockedState, 1.f, UnlockSeconds).Ease(Ease::OutBack));
    co_await Delay(IconAppearsAfter, token);
    UIFeedback::Play(HapticGroups::Unlock, "Tap");
    co_await Delay(UsableAfterIcon, token);
    // The icon's scale is not touched there, so its growth carries on after the toggle becomes
    // usable.
    ShowLockState();
}

} // namespace Corvel
