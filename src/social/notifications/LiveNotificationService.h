#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/tween/Tween.h"
#include "social/notifications/NotificationRequest.h"

#include <deque>
#include <optional>
#include <string>

namespace Corvel {

class AchievementNotificationLayout;
class Button;
class CanvasGroup;
class GameFlowController;
class ITimeController;
class Label;
class PlayerAvatar;
class RectTransform;
class SwipeUpToDismiss;
class UIButtonView;
class UIController;
class CharacterModel;
namespace Kit {
class KeyShortcut;
class RingPassesOver;
} // namespace Kit

/// Shows in-app banners one at a time, first come first served, while the menus are up. A match start clears them, but
/// for the player's own achievements, which wait for the menus, the one on screen included.
class LiveNotificationService final : public AsyncBehaviour, public IService {
public:
    static constexpr float ShowSeconds = 0.35f;
    static constexpr float HideSeconds = 0.25f;

    static Ref<LiveNotificationService> Build(Node& parent);

    void OnServiceInitialize() override {}

    /// Queues a copy. Callers that must not repeat themselves ask `HasNotificationForUser` first.
    void Show(NotificationRequest request);
    void Clear();
    void DismissForUser(const std::string& userId);
    bool HasNotificationForUser(const std::string& userId) const;

    bool IsShowing() const { return _isShowing; }
    std::size_t QueuedCount() const { return _queue.size(); }
    const std::optional<NotificationRequest>& CurrentNotification() const { return _currentNotification; }

    void OnConfirmPressed();
    void OnCancelPressed();
    void OnTapped();
    void OnCurrentNotificationDismissed();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnWake() override;
    void OnLateUpdate() override;

    bool CanPresentNow() const;
    /// While a popup or a dialog holds the screen, a banner on it would be out of sight or out of reach: it waits.
    bool IsHeldBack() const;
    /// A player's own achievement waits until the home screen's first popups are done.
    bool MayPresentFront() const;
    /// What keeps the front of the line from showing now.
    std::string HoldOnTheLine(bool isHeldBack) const;
    /// Narrower on a screen whose top corners hold buttons, so that a banner left standing covers neither.
    void PutBackTheCoveredBanner();
    /// A banner whose question was answered elsewhere goes at once, queued or shown.
    void WithdrawTheAnswered();
    /// A banner that stands until it is answered makes way for one that runs out, and comes back after it.
    void StepAsideForATimedRequest();
    void FitBetweenTheScreensCorners();
    void Present(NotificationRequest request);
    /// The banner stays up at least until it expires, or for its longest idle time if that is shorter; false when it
    /// has expired already.
    bool FitToExpiry(NotificationRequest& request) const;
    void ShowContent(const NotificationRequest& shown);
    /// The timer that hides the banner, and the bar that shows it running out.
    void StartIdleCountdown(const NotificationRequest& shown);
    void SlideIn();
    void Hide(bool immediate);
    void MarkResolved();
    void OnShowComplete();
    void OnHideComplete();
    void SnapHidden();
    void OnGameStarted(const Handle<CharacterModel>& character);
    /// The hide timer runs on frames, which stop while the application is paused; a banner whose request has a
    /// deadline goes by the clock as well, so that it never outlives what it offers.
    bool HasOutlivedItsStay() const;

    CachedService<GameFlowController> _gameFlow;
    CachedService<UIController> _ui;
    CachedService<ITimeController> _time;

    Handle<RectTransform> _rectTransform;
    Handle<CanvasGroup> _canvasGroup;
    /// The whole layer's, apart from the show animation's own.
    Handle<CanvasGroup> _layerGroup;
    Handle<Label> _mainLabel;
    Handle<PlayerAvatar> _avatar;
    Handle<Node> _checkmark;
    Handle<Node> _avatarGroup;
    Handle<Node> _onlineStatusBadge;
    Handle<UIButtonView> _confirmButton;
    Handle<UIButtonView> _cancelButton;
    Handle<Kit::KeyShortcut> _cancelShortcut;
    Handle<Button> _backgroundButton;
    /// A banner that a tap does nothing on is no stop for the keys' ring, whose Enter would let it run out.
    Handle<Kit::RingPassesOver> _backgroundPassedOver;
    Handle<Node> _progressBar;
    Handle<RectTransform> _progressBarMaskRect;
    Handle<SwipeUpToDismiss> _swipeUpToDismiss;
    Handle<Node> _liveNotificationObject;
    Handle<AchievementNotificationLayout> _achievementLayout;

    std::deque<NotificationRequest> _queue;
    Tween _showAnimation;
    Tween _idleWait;
    Tween _progressTween;
    float _shownY = 0.f;
    float _fullWidth = 0.f;
    bool _isShowing = false;
    bool _currentNotificationResolved = false;
    /// The stay that the banner on screen asked for, before its expiry lengthened it.
    float _currentAskedIdle = 0.f;
    std::optional<NotificationRequest> _currentNotification;
    /// When the shown banner's stay ends by the trusted clock, for a request that expires.
    std::optional<DateTime> _shownUntil;
    /// What last kept the front of the line from showing, for the word on one that ran out meanwhile.
    std::string _heldBy = "nothing";
};

} // namespace Corvel
