/*
 * Runs a popup with a carousel of slides in one of two modes: an invitation to add friends, or a
 * lock opened through an Rv. Open and OpenRvLock set the mode and then share CommonOpen, which
 * reads it. In lock mode the outcome goes out twice, through a callback and through a completion
 * that WaitForRvLockResult awaits. The carousel turns by itself through a cancellable loop that
 * stops while the user presses it. The party screen's close background is hidden during the popup
 * and given back on closing or disabling.
 */
#include "online/lobby/promo/PartyPromoPopupView.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "online/lobby/OverlayPop.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/friends/invite/FriendInvitePopupController.h"
#include "ui/behaviours/PointerStateRelay.h"
#include "ui/widgets/PersistentConfettiView.h"
#include "ui/widgets/RvIconView.h"

namespace Corvel {

namespace {

constexpr float ShowSeconds = 0.2f;

} // namespace

void PartyPromoPopupView::OnEnable() {
    _closeClick->Clicked.Subscribe(this, &PartyPromoPopupView::OnClosePressed);
    _backgroundButton->Clicked.Subscribe(this, &PartyPromoPopupView::OnClosePressed);
    _addFriendsButton->Clicked.Subscribe(this, &PartyPromoPopupView::OnAddFriendsPressed);
    _rvUnlockButton->Clicked.Subscribe(this, &PartyPromoPopupView::OnRvUnlockPressed);
    // This second listener only records the tap, so a tap is counted even when OnRvUnlockPressed
    // turns it down.
    _rvUnlockButton->Clicked.Subscribe(this, &PartyPromoPopupView::OnRvUnlockRawTap);
}

void PartyPromoPopupView::OnDisable() {
    // Whoever awaits the lock gets false here rather than waiting on a popup that is no longer
    // active.
    ResolveLock(false);
    RestoreCloseBackground();
    SetRvIconEnabled(false);
    _closeClick->Clicked.Unsubscribe(this, &PartyPromoPopupView::OnClosePressed);
    _backgroundButton->Clicked.Unsubscribe(this, &PartyPromoPopupView::OnClosePressed);
    _addFriendsButton->Clicked.Unsubscribe(this, &PartyPromoPopupView::OnAddFriendsPressed);
    _rvUnlockButton->Clicked.Unsubscribe(this, &PartyPromoPopupView::OnRvUnlockPressed);
    _rvUnlockButton->Clicked.Unsubscribe(this, &PartyPromoPopupView::OnRvUnlockRawTap);
    UnsubscribeCarousel();
    StopAutoScroll();
}

void PartyPromoPopupView::Open(bool requireAddFriendsBeforeDismiss, Handle<Node> partyScreenCloseBackgroundRoot) {
    // An earlier lock is settled before its completion is reset below; the other way round its
    // waiter would never get an answer.
    ResolveLock(false);
    _rvLockMode = false;
    _rvUnlocked = {};
    _rvLockClosed = {};
    _rvLockCompletion.reset();
    _rvUnlockButton->Owner().SetActive(false);
    _addFriendsButton->Owner().SetActive(true);
    CommonOpen(requireAddFriendsBeforeDismiss, std::move(partyScreenCloseBackgroundRoot));
}

void PartyPromoPopupView::OpenRvLock(std::function<void()> onUnlocked, std::function<void()> onClosed,
                                     Handle<Node> partyScreenCloseBackgroundRoot) {
    Owner().SetActive(true);
    ResolveLock(false);
    _rvUnlockButton->Owner().SetActive(true);
    _addFriendsButton->Owner().SetActive(false);
    _rvLockMode = true;
    _rvUnlocked = std::move(onUnlocked);
    _rvLockClosed = std::move(onClosed);
    // A fresh completion is needed for each lock because a settled one keeps its first result.
    _rvLockCompletion.emplace();
    CommonOpen(false, std::move(partyScreenCloseBackgroundRoot));
}

void PartyPromoPopupView::CommonOpen(bool requireAddFriendsBeforeDismiss, Handle<Node> partyScreenCloseBackgroundRoot) {
    _partyScreenCloseBackgroundRoot = std::move(partyScreenCloseBackgroundRoot);
    if (_partyScreenCloseBackgroundRoot) {
        _partyScreenCloseBackgroundRoot->SetActive(false);
    }
    // When adding friends is required, the close button is hidden and OnClosePressed also refuses
    // taps on the background.
    _allowDismissViaCloseAndBackground = !requireAddFriendsBeforeDismiss;
    _closeButton->SetActive(_allowDismissViaCloseAndBackground);
    _addFriendsButton->SetInteractable(true);
    _rvInProgress = false;
    SetRvIconEnabled(_rvLockMode);
    if (_rvLockMode) {
        _unlockLabel->SetText(Localization::Exclaimed(Localization::Translate(UnlockTermKey)));
        TrackingHelper::TrackShowRVButton(Placement::party_mode_rv_lock);
        MultiplayerTrackingHelper::TrackRvLockShown(_quorvinTallixWrapper.TryGet() &&
                                                    _quorvinTallixWrapper->IsRvAvailable());
    } else {
        _ctaLabel->SetText(Localization::Translate(AddFriendsTermKey));
    }
    _content->Owner().SetActive(true);
    UpdateSlideDescription(0);
    _show.Kill();
    _show = OverlayPop::Show(_popup->Owner(), *_content, *_popup, ShowSeconds);
    // Opening a popup that is already open would otherwise attach the carousel handlers a second
    // time.
    UnsubscribeCarousel();
    SubscribeCarousel();
    TryStartAutoScroll();
}

Task<bool> PartyPromoPopupView::WaitForRvLockResult() {
    // With no lock set up there is nothing to wait for, and the answer is true, as if it were
    // unlocked.
    if (!_rvLockCompletion) {
        co_return true;
    }
    co_return co_await _rvLockCompletion->GetTask();
}

void PartyPromoPopupView::UpdateSlideDescription(int index) {
    // Only SlideTermKeys is measured, so SlideFallbacks needs an entry for each of its keys.
    if (index < 0 || !_slideDescriptionText || index >= static_cast<int>(SlideTermKeys.size())) {
        return;
    }
    _slideDescriptionText->SetText(Localization::TranslateOr(SlideTermKeys[index], SlideFallbacks[index]));
}

void PartyPromoPopupView::SubscribeCarousel() {
    _scrollSnap->PageChanged.Subscribe(this, &PartyPromoPopupView::OnPanelCentered);
    _scrollPointerRelay->OnPressed.Subscribe(this, &PartyPromoPopupView::StopAutoScroll);
    _scrollPointerRelay->OnReleased.Subscribe(this, &PartyPromoPopupView::TryStartAutoScroll);
    _subscribedToCarousel = true;
}

void PartyPromoPopupView::UnsubscribeCarousel() {
    // Both closing and OnDisable come here; the flag makes the later call do nothing.
    if (!std::exchange(_subscribedToCarousel, false)) {
        return;
    }
    _scrollSnap->PageChanged.Unsubscribe(this, &PartyPromoPopupView::OnPanelCentered);
    _scrollPointerRelay->OnPressed.Unsubscribe(this, &PartyPromoPopupView::StopAutoScroll);
    _scrollPointerRelay->OnReleased.Unsubscribe(this, &PartyPromoPopupView::TryStartAutoScroll);
}

void PartyPromoPopupView::TryStartAutoScroll() {
    // The previous loop is cancelled first, so at most one turns the pages. During a press none is
    // started, and the release event calls this again.
    StopAutoScroll();
    if (_scrollPointerRelay && _scrollPointerRelay->IsPressing()) {
        return;
    }
    _autoScrollCts.emplace(CancellationSource::Linked({LifetimeToken()}));
    AutoScrollAsync(_autoScrollCts->Token()).Forget();
}

void PartyPromoPopupView::StopAutoScroll() {
    if (auto source = std::exchange(_autoScrollCts, std::nullopt)) {
        source->Cancel();
    }
}

Task<> PartyPromoPopupView::AutoScrollAsync(CancellationToken token) {
    while (!token.IsCancelled()) {
        co_await Delay(AutoScrollInterval, token, /*ignoreTimeScale=*/true);
        // The remainder wraps from the last page to the first: with three pages, page 2 leads to
        // (2 + 1) % 3 = 0. The lower bound of 1 avoids a division by zero when there are no pages.
        const int count = std::max(1, _scrollSnap->PageCount());
        _scrollSnap->GoToPage((_scrollSnap->CurrentPage() + 1) % count);
    }
}

void PartyPromoPopupView::OnPanelCentered(int centred, int /*previous*/) {
    UpdateSlideDescription(centred);
    // Restarting the loop gives the new page a full interval, whether the user or the loop turned
    // to it.
    TryStartAutoScroll();
}

void PartyPromoPopupView::Close() {
    StopAutoScroll();
    _show.Kill();
    // The content stays active until the animation ends, so IsShown remains true and the party
    // screen's background stays hidden until then. Settling a lock and raising Closed are left to
    // the callers.
    _show = OverlayPop::Hide(_popup->Owner(), *_content, *_popup, ShowSeconds).OnComplete(this, [this] {
        _content->Owner().SetActive(false);
        RestoreCloseBackground();
    });
    UnsubscribeCarousel();
}

void PartyPromoPopupView::CloseImmediate() {
    StopAutoScroll();
    _show.Kill();
    _content->Owner().SetActive(false);
    RestoreCloseBackground();
    UnsubscribeCarousel();
}

void PartyPromoPopupView::RestoreCloseBackground() {
    // The handle is emptied as it is read, so the background is switched on once however many
    // closing paths run.
    if (auto root = std::exchange(_partyScreenCloseBackgroundRoot, {})) {
        root->SetActive(true);
    }
}

bool PartyPromoPopupView::IsShown() const {
    return _content->Owner().ActiveSelf();
}

void PartyPromoPopupView::SetRvIconEnabled(bool isEnabled) {
    if (_rvIconView) {
        _rvIconView->SetEnabled(isEnabled);
    }
}

void PartyPromoPopupView::OnClosePressed() {
    if (_rvInProgress) {
        return;
    }
    // A refused press leaves the popup open and both buttons usable.
    if (!_allowDismissViaCloseAndBackground) {
        _backgroundButton->SetInteractable(true);
        _closeClick->SetInteractable(true);
        return;
    }
    if (_rvLockMode) {
        // Leaving a lock skips the animation and does not raise Closed. The callback runs first,
        // then the waiter receives false.
        CloseImmediate();
        if (_rvLockClosed) {
            _rvLockClosed();
        }
        ResolveLock(false);
        return;
    }
    Close();
    Closed.Raise();
}

void PartyPromoPopupView::OnAddFriendsPressed() {
    Close();
    if (_invitePopup) {
        _invitePopup->Appear("promo");
    }
}

void PartyPromoPopupView::OnRvUnlockRawTap() {
    if (!_rvLockMode) {
        return;
    }
    const bool available = _quorvinTallixWrapper.TryGet() && _quorvinTallixWrapper->IsRvAvailable();
    MultiplayerTrackingHelper::TrackRvLockWatchTap(
        available, QuorvinTallixWrapper::GetRvSdkState(),
        _quorvinTallixWrapper.TryGet() ? _quorvinTallixWrapper->GetSecondsSinceLastRv() : 0);
}

void PartyPromoPopupView::OnRvUnlockPressed() {
    if (_rvInProgress || !_quorvinTallixWrapper.TryGet()) {
        return;
    }
    // Set before ShowRv, so that a callback arriving during that call can clear it without being
    // overwritten. Until then OnClosePressed ignores presses.
    _rvInProgress = true;
    _rvUnlockButton->SetInteractable(false);
    _quorvinTallixWrapper->ShowRv(WhileAlive(this, [this](bool success) { OnRvCompleted(success); }),
                                  Placement::party_mode_rv_lock, _addFriendsButton->Owner());
}

void PartyPromoPopupView::OnRvCompleted(bool success) {
    _rvInProgress = false;
    if (!success) {
        // A failed attempt leaves the lock unsettled and the popup open, so the player can try
        // again.
        _rvUnlockButton->SetInteractable(true);
        return;
    }
    // The unlock is stored before the callback and the waiter run, so both can already read it.
    VandorStorage::SetBool(RvUnlockedKey, true);
    PersistentConfettiView::TryPlay();
    Close();
    if (_rvUnlocked) {
        _rvUnlocked();
    }
    ResolveLock(true);
}

void PartyPromoPopupView::ResolveLock(bool value) {
    if (_rvLockCompletion) {
        // The first result stands: after a success, the false sent by a later OnDisable or Open
        // has no effect.
        _rvLockCompletion->TrySetResult(value);
    }
}

} // namespace Corvel
