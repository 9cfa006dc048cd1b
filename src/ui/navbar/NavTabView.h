#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "ui/navbar/NotificationIconType.h"

namespace Corvel {

class Animator;
class Label;
class NavBarNotificationView;
class NavBarSecondaryNotificationView;
class Toggle;

/// One tab of the navigation bar: active or idle, locked or not, with two badges that show only while it is idle.
class NavTabView final : public AsyncBehaviour {
public:
    static Ref<NavTabView> Build(Node& parent, std::string name, std::string_view art);

    /// For the feature whose button draws the highlight.
    Event<bool> ClaimStateChanged;

    /// For a tab with a look of its own. The animator gets "Active", "ForcedActive" and "ForcedIdle".
    void SetCustomLook(Handle<Animator> animation, Handle<Node> activeState, bool disableSelection);

    void Load();
    /// Titles the tab with the translation of `term`, or `fallback` where there is none, in the language of the moment.
    void Initialize(std::string term, std::string fallback, bool isUnlocked);

    Toggle& GetToggle() const { return *_toggle; }
    bool IsActive() const { return _isActive; }
    bool IsUnlocked() const { return _isUnlocked; }
    /// It shows no title, and hides the bar's marker.
    bool DisableSelection() const { return _disableSelection; }

    void SetTabActive(bool active);
    void SetNotificationActive(bool active, NotificationIconType iconType);
    void SetNotificationCount(int count, int max);
    void SetSecondaryNotificationActive(bool active, bool isNew);
    void SetClaimable(bool claimable) const { ClaimStateChanged.Raise(claimable); }
    void SetUnlockedState(bool isUnlocked, bool animated);
    void AddLockedClickCallback(Action clickWhileLocked) const;
    /// Lets the title of the active tab run this far past the tab's sides, before and after it in reading order, over
    /// the bar beside it, where no other title shows: a long word keeps a size that reads rather than shrink to fit
    /// the tab. Less than zero keeps it in from that side.
    void SetTitleReach(float before, float after);

private:
    static constexpr float IdleHeight = 17.7f;
    static constexpr float ActiveHeight = 82.f;

    void OnEnable() override;
    void AnimateState();
    void UpdateNotification() const;
    void ShowLockState();
    Task<> AnimateLockOpen(CancellationToken token);

    Handle<Toggle> _toggle;
    Handle<RectTransform> _image;
    Handle<Label> _title;
    Handle<Node> _unlockedState;
    Handle<CanvasGroup> _lockedState;
    Handle<Image> _lock;
    Handle<Node> _activeState;
    Handle<Animator> _customAnimation;
    Handle<NavBarNotificationView> _notificationView;
    Handle<NavBarSecondaryNotificationView> _secondaryNotificationView;
    Tween _stateAnimation;
    Tween _lockAnimation;

    NotificationIconType _notificationIconType = NotificationIconType::Default;
    int _notificationCount = 0;
    int _notificationMax = 0;
    bool _isNotificationActive = false;
    bool _isSecondaryNotificationActive = false;
    bool _isSecondaryNotificationNew = false;
    bool _disableSelection = false;
    bool _isActive = false;
    bool _isUnlocked = false;
    bool _isInitialized = false;
};

} // namespace Corvel
