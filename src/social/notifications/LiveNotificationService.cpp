#include "social/notifications/LiveNotificationService.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/time/ITimeController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/GameplayController.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/missions/daily/AchievementNotificationLayout.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/SwipeUpToDismiss.h"
#include "sdk/rating/AppRaterDialog.h"
#include "social/player/PlayerActivityService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIScreenView.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/widgets/ModalDialog.h"
#include "utils/extensions/Transforms.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {
namespace {

constexpr float HideDelaySeconds = 0.25f;
/// What an answer pressed on a banner may need to reach the server, a round trip or two and the second that the
/// request's end is rounded to.
constexpr float AnswerTravelSeconds = 1.f;
/// How far above its place the banner waits, off the top edge.
constexpr float HiddenLift = 480.f;

} // namespace

void LiveNotificationService::OnWake() {
    _shownY = _rectTransform->AnchoredPosition().y;
    _fullWidth = _rectTransform->SizeDelta().x;
    _confirmButton->Click.Subscribe(this, &LiveNotificationService::OnConfirmPressed);
    _cancelButton->Click.Subscribe(this, &LiveNotificationService::OnCancelPressed);
    _backgroundButton->Clicked.Subscribe(this, &LiveNotificationService::OnTapped);
}

void LiveNotificationService::OnEnable() {
    SnapHidden();
    EventBus::GameStarted.Subscribe(this, &LiveNotificationService::OnGameStarted);
    _swipeUpToDismiss->onDismissed.Subscribe(this, &LiveNotificationService::OnCurrentNotificationDismissed);
}

void LiveNotificationService::OnDisable() {
    Hide(/*immediate=*/true);
    _queue.clear();
    EventBus::GameStarted.Unsubscribe(this, &LiveNotificationService::OnGameStarted);
    if (_swipeUpToDismiss) {
        _swipeUpToDismiss->onDismissed.Unsubscribe(this, &LiveNotificationService::OnCurrentNotificationDismissed);
    }
}

void LiveNotificationService::OnGameStarted(const Handle<CharacterModel>& /*character*/) {
    // What others asked of the player is stale once he plays; a tier that he reached himself, the start of a game
    // included, waits for the menus instead.
    std::erase_if(_queue,
                  [](const NotificationRequest& queued) { return queued.Kind != NotificationKind::Achievement; });
    // One on screen was hardly read as the match took over: it comes back first, whole, in the menus.
    if (_currentNotification && _currentNotification->Kind == NotificationKind::Achievement &&
        !_currentNotificationResolved) {
        _queue.push_front(*_currentNotification);
        _currentNotificationResolved = true;
    }
    Hide(/*immediate=*/false);
}

void LiveNotificationService::Show(NotificationRequest request) {
    _queue.push_back(std::move(request));
}

void LiveNotificationService::Clear() {
    _queue.clear();
    Hide(/*immediate=*/false);
}

void LiveNotificationService::DismissForUser(const std::string& userId) {
    if (userId.empty()) {
        return;
    }
    const auto withdrawn =
        std::erase_if(_queue, [&](const NotificationRequest& queued) { return queued.TargetUserId == userId; });
    if (withdrawn > 0) {
        // Said, since the one who asked sees no answer: what kept it from the screen names the way it went.
        VandorLogger::Log(fmt::format("[LiveNotification] Withdrawing {} notification(s) for {} that never showed "
                                      "(last held in line by {})",
                                      withdrawn, userId, _heldBy),
                          LogCategory::Multiplayer);
    }
    if (_currentNotification && _currentNotification->TargetUserId == userId) {
        Hide(/*immediate=*/false);
    }
}

bool LiveNotificationService::HasNotificationForUser(const std::string& userId) const {
    if (userId.empty()) {
        return false;
    }
    if (_currentNotification && _currentNotification->TargetUserId == userId) {
        return true;
    }
    return std::ranges::any_of(_queue,
                               [&](const NotificationRequest& queued) { return queued.TargetUserId == userId; });
}

bool LiveNotificationService::CanPresentNow() const {
    const auto& flow = _gameFlow.TryGet();
    if (!flow || !flow->CurrentGameMode() || !dynamic_cast<GameplayController*>(&*flow->CurrentGameMode())) {
        return false;
    }
    const auto& ui = _ui.TryGet();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    return screen && !screen->SuppressLiveNotifications();
}

bool LiveNotificationService::IsHeldBack() const {
    const auto& ui = _ui.TryGet();
    return (ui && ui->PopupSuppressesLiveNotifications()) || ModalDialog::AnyStands() || Sdk::AppRaterDialog::IsShown();
}

void LiveNotificationService::OnLateUpdate() {
    const bool isHeldBack = IsHeldBack();
    _layerGroup->SetAlpha(isHeldBack ? 0.f : 1.f);
    _layerGroup->SetBlocksRaycasts(!isHeldBack);
    WithdrawTheAnswered();
    if (isHeldBack) {
        PutBackTheCoveredBanner();
    } else {
        StepAsideForATimedRequest();
    }
    if (HasOutlivedItsStay()) {
        Hide(/*immediate=*/false);
    }
    if (!_queue.empty() && !_isShowing && !isHeldBack && CanPresentNow() && MayPresentFront()) {
        NotificationRequest request = std::move(_queue.front());
        _queue.pop_front();
        Present(std::move(request));
        _heldBy = "nothing";
    } else if (!_queue.empty()) {
        _heldBy = HoldOnTheLine(isHeldBack);
    }
    FitBetweenTheScreensCorners();
    // Escape on its way in is already the banner's, from the frame it starts: it comes in front of all beneath.
    _cancelShortcut->SetArriving(!isHeldBack && _currentNotification && _showAnimation.IsPlaying());
}

void LiveNotificationService::PutBackTheCoveredBanner() {
    // A banner that something covers could be neither read nor answered: it does not run out unseen, nor does it count
    // as ignored, but comes back first once the way is clear, for what is left of its time.
    if (!_isShowing || !_currentNotification || _currentNotificationResolved) {
        return;
    }
    _queue.push_front(*_currentNotification);
    _queue.front().IdleDuration = _currentAskedIdle;
    _currentNotificationResolved = true;
    Hide(/*immediate=*/true);
}

void LiveNotificationService::WithdrawTheAnswered() {
    const auto answered = [](const NotificationRequest& request) { return request.StillAsks && !request.StillAsks(); };
    std::erase_if(_queue, answered);
    if (_isShowing && _currentNotification && !_currentNotificationResolved && answered(*_currentNotification)) {
        MarkResolved();
        Hide(/*immediate=*/false);
    }
}

void LiveNotificationService::StepAsideForATimedRequest() {
    // A request standing until it is answered would otherwise hold the one place while a join request or an
    // invitation behind it ran out unseen.
    if (!_isShowing || !_currentNotification || _currentNotificationResolved || _currentAskedIdle >= 0.f) {
        return;
    }
    const auto timed = std::ranges::find_if(_queue, [](const NotificationRequest& queued) {
        return queued.Kind != NotificationKind::Achievement && queued.ExpireTime > 0;
    });
    if (timed == _queue.end()) {
        return;
    }
    NotificationRequest first = std::move(*timed);
    _queue.erase(timed);
    _queue.push_front(*_currentNotification);
    _queue.front().IdleDuration = _currentAskedIdle;
    _queue.push_front(std::move(first));
    MarkResolved();
    Hide(/*immediate=*/false);
}

void LiveNotificationService::FitBetweenTheScreensCorners() {
    const auto& ui = _ui.TryGet();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    // Only a request that stands until it is answered makes room for the corners: one that runs out by itself covers
    // them for its moment, as on every screen, so that its tick stands where the player knows it, not a corner button.
    const bool stands = _currentNotification && _currentAskedIdle < 0.f;
    const float room = screen && stands ? screen->LiveNotificationSideRoom() : 0.f;
    // The banner keeps the screen's margin at each side, within which a corner button may stand already.
    const float width = _fullWidth - 2.f * std::max(room - Kit::Theme::Margin, 0.f);
    if (_rectTransform->SizeDelta().x != width) {
        _rectTransform->SetSizeDelta({width, _rectTransform->SizeDelta().y});
    }
}

std::string LiveNotificationService::HoldOnTheLine(bool isHeldBack) const {
    if (_isShowing) {
        return "another banner";
    }
    if (isHeldBack) {
        return "a dialog";
    }
    if (!CanPresentNow()) {
        const auto& flow = _gameFlow.TryGet();
        if (!flow || !flow->CurrentGameMode() || !dynamic_cast<GameplayController*>(&*flow->CurrentGameMode())) {
            return "the game mode";
        }
        const auto& ui = _ui.TryGet();
        const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
        return fmt::format("the screen {}", screen ? screen->TypeName() : std::string("-"));
    }
    return "the home's own turn";
}

bool LiveNotificationService::MayPresentFront() const {
    if (_queue.front().Kind != NotificationKind::Achievement) {
        return true;
    }
    const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>();
    return !(authority && !authority->AuthorityPassFinished()) && !_ui->CurrentPopup();
}

void LiveNotificationService::Present(NotificationRequest request) {
    _swipeUpToDismiss->Reset();
    _currentAskedIdle = request.IdleDuration;
    if (!FitToExpiry(request)) {
        return;
    }
    _isShowing = true;
    _currentNotificationResolved = false;
    _currentNotification = std::move(request);
    const NotificationRequest& shown = *_currentNotification;
    _shownUntil.reset();
    if (shown.ExpireTime > 0) {
        _shownUntil = _time->UtcNow().AddSeconds(shown.IdleDuration + HideDelaySeconds);
    }
    if (shown.PresentedAction) {
        shown.PresentedAction();
    }
    ShowContent(shown);
    StartIdleCountdown(shown);
    SlideIn();
    // A banner that asks stands in front of whatever screen is under it: the keys' ring goes to its tick there too.
    if (shown.ConfirmAction) {
        Kit::KeyboardFocus::Offer(_confirmButton->Owner());
    }
}

bool LiveNotificationService::FitToExpiry(NotificationRequest& request) const {
    if (request.ExpireTime <= 0) {
        return true;
    }
    const auto remaining =
        static_cast<float>((DateTime::FromUnixSeconds(request.ExpireTime) - _time->UtcNow()).TotalSeconds());
    // The banner goes before its request ends, by what an answer may need to reach the server in time, so that a
    // press on a banner that shows is never too late: one past that, for an invitation that came with its time nearly
    // up, is not shown, and its running out is said as any other's.
    const float answerable = remaining - AnswerTravelSeconds - HideDelaySeconds;
    if (answerable < ShowSeconds) {
        // An invitation or a join request that ran out while others stood is ordinary play; whoever made it says so.
        VandorLogger::Log(fmt::format("[LiveNotification] Dropping a notification for {}: {:.1f}s left, too late to "
                                      "answer (last held in line by {})",
                                      request.TargetUserId.empty() ? "-" : request.TargetUserId, remaining, _heldBy),
                          LogCategory::Multiplayer);
        return false;
    }
    const float cap = request.MaxIdleDuration > 0.f && request.MaxIdleDuration < answerable
                          ? std::trunc(request.MaxIdleDuration)
                          : answerable;
    request.IdleDuration = std::min(std::max({request.IdleDuration, cap, 0.f}), answerable);
    return true;
}

bool LiveNotificationService::HasOutlivedItsStay() const {
    return _currentNotification && _shownUntil && _time->UtcNow() > *_shownUntil;
}

void LiveNotificationService::ShowContent(const NotificationRequest& shown) {
    _avatarGroup->SetActive(shown.Player.has_value());
    if (shown.Player) {
        _avatar->ShowProfile(shown.Player->Player ? shown.Player->Player->AvatarId : std::string());
    }
    const bool isOnline = shown.Player && PlayerActivityService::GetFriendStatus(shown.Player->Player).Type !=
                                              PlayerActivityType::Offline;
    _onlineStatusBadge->SetActive(shown.ShowPlayerStatus && isOnline);
    const bool isAchievement = shown.Kind == NotificationKind::Achievement;
    _liveNotificationObject->SetActive(!isAchievement);
    _achievementLayout->SetVisible(shown, WhileAlive(this, [this] { OnTapped(); }), isAchievement);
    _mainLabel->SetText(shown.Message);
    _mainLabel->SetAlignment(shown.ShowProgress ? TextAlign::BottomLeft : TextAlign::Left);
    _confirmButton->Owner().SetActive(static_cast<bool>(shown.ConfirmAction));
    _cancelButton->Owner().SetActive(static_cast<bool>(shown.CancelAction));
    _checkmark->SetActive(shown.ShowCheckmark);
    _backgroundPassedOver->SetEnabled(!shown.TapAction);
}

void LiveNotificationService::StartIdleCountdown(const NotificationRequest& shown) {
    const float idle = shown.IdleDuration;
    const float hideAfter = idle < 0.f ? std::numeric_limits<float>::max() : idle + HideDelaySeconds;
    if (idle >= 0.f) {
        _idleWait = Tween::DelayedCall(this, hideAfter, [this] { Hide(/*immediate=*/false); });
    }
    const bool showsProgress = shown.ShowProgress && idle >= 0.f;
    _progressBar->SetActive(showsProgress);
    if (!showsProgress) {
        return;
    }
    const float start = shown.TotalTtl > 0.f ? std::clamp(idle / shown.TotalTtl, 0.f, 1.f) : 1.f;
    _progressBarMaskRect->SetAnchorMax({start, 1.f});
    _progressTween =
        Tween::Progress(this, hideAfter,
                        [this, start](float t) { _progressBarMaskRect->SetAnchorMax({start * (1.f - t), 1.f}); })
            .Ease(Ease::Linear)
            .Unscaled();
}

void LiveNotificationService::SlideIn() {
    _showAnimation.Kill();
    Transforms::SetAnchoredY(*_rectTransform, _shownY + HiddenLift);
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetInteractable(true);
    _showAnimation = Tween::Sequence()
                         .Append(Tween::AnchoredMoveY(*_rectTransform, _shownY, ShowSeconds).Ease(Ease::OutBack))
                         .Join(Tween::Fade(*_canvasGroup, 1.f, ShowSeconds * 0.6f))
                         .OnComplete(this, [this] { OnShowComplete(); })
                         .Unscaled();
}

void LiveNotificationService::OnShowComplete() {
    _swipeUpToDismiss->CanSwipeUp = true;
}

void LiveNotificationService::MarkResolved() {
    _currentNotificationResolved = true;
}

void LiveNotificationService::OnConfirmPressed() {
    if (!_currentNotification) {
        return;
    }
    MarkResolved();
    if (const Action action = _currentNotification->ConfirmAction) {
        action();
    }
    Hide(/*immediate=*/false);
}

void LiveNotificationService::OnCancelPressed() {
    if (!_currentNotification) {
        return;
    }
    MarkResolved();
    if (const Action action = _currentNotification->CancelAction) {
        action();
    }
    Hide(/*immediate=*/false);
}

void LiveNotificationService::OnTapped() {
    if (!_currentNotification || !_currentNotification->TapAction) {
        return;
    }
    MarkResolved();
    const Action action = _currentNotification->TapAction;
    action();
    Hide(/*immediate=*/false);
}

void LiveNotificationService::OnCurrentNotificationDismissed() {
    if (!_currentNotification) {
        return;
    }
    MarkResolved();
    if (const Action action = _currentNotification->CancelAction) {
        action();
    }
    Hide(/*immediate=*/true);
}

void LiveNotificationService::Hide(bool immediate) {
    if (!_isShowing) {
        return;
    }
    if (_currentNotification && !_currentNotificationResolved) {
        _currentNotificationResolved = true;
        if (const Action ignored = _currentNotification->IgnoredAction) {
            ignored();
        }
    }
    _swipeUpToDismiss->CanSwipeUp = false;
    Kit::KeyboardFocus::Withdraw(_confirmButton->Owner());
    _idleWait.Kill();
    _progressTween.Kill();
    _currentNotification.reset();
    _shownUntil.reset();
    _showAnimation.Kill();
    if (immediate) {
        SnapHidden();
        OnHideComplete();
        return;
    }
    // On its way out the banner still stands where the player sees it: a press there, a double click's second one, is
    // its own, answered by nothing, and never reaches the screen beneath.
    _canvasGroup->SetInteractable(false);
    _showAnimation =
        Tween::Sequence()
            .Append(Tween::AnchoredMoveY(*_rectTransform, _shownY + HiddenLift, HideSeconds).Ease(Ease::InBack))
            .Join(Tween::Fade(*_canvasGroup, 0.f, HideSeconds))
            .OnComplete(this, [this] { OnHideComplete(); })
            .Unscaled();
}

void LiveNotificationService::SnapHidden() {
    _showAnimation.Kill();
    _swipeUpToDismiss->Reset();
    Transforms::SetAnchoredY(*_rectTransform, _shownY + HiddenLift);
    _canvasGroup->SetAlpha(0.f);
    _canvasGroup->SetBlocksRaycasts(false);
}

void LiveNotificationService::OnHideComplete() {
    _canvasGroup->SetBlocksRaycasts(false);
    _isShowing = false;
}

} // namespace Corvel
