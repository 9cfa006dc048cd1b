/*
 * Drives the button that opens the party leaderboards popup and shows trophies, badge and
 * claimable rewards. While enabled it listens to the party and milestones services, and their
 * trophy and snapshot events lead to Refresh, which reads the current values again instead of
 * relying on what the event carries. A press goes through the same party service, which decides
 * between a toast and the popup. Either service may be absent, and the button then falls back to
 * its locked or normal look.
 */
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/toasts/ToastController.h"

#include <string>

namespace Corvel {
namespace {

constexpr int ToastSortingOrder = 100;
constexpr float BubbleSeconds = 0.25f;
constexpr float ArrivedPunch = 0.25f;
constexpr float ArrivedSeconds = 0.2f;

} // namespace

void PartyLeaderboardsButton::OnEnable() {
    _bubbleTween.Kill();
    // The bubble starts shrunk to nothing on each enable, until SetTrophiesBubbleVisible grows it.
    _trophiesBubble->SetLocalScale(0.f);
    _click->Click.Subscribe(this, &PartyLeaderboardsButton::OnClick);
    if (const auto& party = _partyLeaderboards.TryGet()) {
        party->OnTrophiesChanged.Subscribe(this, &PartyLeaderboardsButton::Refresh);
        party->OnBadgeStateChanged.Subscribe(this, &PartyLeaderboardsButton::RefreshOnBadge);
    }
    if (const auto& milestones = _milestones.TryGet()) {
        milestones->OnSnapshotChanged.Subscribe(this, [this](const PartyLeaderboardMilestonesSnapshot&) { Refresh(); });
    }
    // Picks up what changed while the button was disabled and not subscribed.
    Refresh();
}

void PartyLeaderboardsButton::OnDisable() {
    // A service may be gone before the button is disabled, so registration is checked before the
    // cached service is used.
    if (ServiceController::IsRegistered<PartyLeaderboardService>()) {
        _partyLeaderboards->OnTrophiesChanged.Unsubscribe(this, &PartyLeaderboardsButton::Refresh);
        _partyLeaderboards->OnBadgeStateChanged.Unsubscribe(this, &PartyLeaderboardsButton::RefreshOnBadge);
    }
    if (ServiceController::IsRegistered<PartyLeaderboardMilestonesService>()) {
        // The subscription was a lambda, which can't be named again to remove it, so it goes by
        // subscriber.
        _milestones->OnSnapshotChanged.UnsubscribeAll(this);
    }
    _click->Click.Unsubscribe(this, &PartyLeaderboardsButton::OnClick);
}

void PartyLeaderboardsButton::SetInteractable(bool interactable) const {
    _button->SetInteractable(interactable);
}

// Without a party service the score counts as 0, which shows the lock and hides count and dot.
// With 5 trophies, an unacknowledged badge and 2 claimable rewards, the count, the dot and the
// claimable look show, but not the indicator.
void PartyLeaderboardsButton::Refresh() {
    const auto& party = _partyLeaderboards.TryGet();
    const int trophies = party ? party->CurrentScore() : 0;
    _lockIcon->SetActive(trophies < 1);
    _trophyCountRoot->SetActive(trophies > 0);
    SetTrophyCount(trophies);
    const bool badgePending = trophies >= 1 && party && !party->BadgeAcknowledged();
    _badgeDot->SetActive(badgePending);

    const auto& milestones = _milestones.TryGet();
    if (!milestones || !PartyLeaderboardMilestonesService::Config().AreMilestonesEnabled()) {
        _normalRoot->SetActive(true);
        _claimableRoot->SetActive(false);
        return;
    }
    const int claimable = milestones->ClaimableRewardsCount();
    _normalRoot->SetActive(claimable < 1);
    _claimableRoot->SetActive(claimable >= 1);
    // The indicator waits for the badge dot to go, so that the two never show together.
    _milestoneIndicatorRoot->SetActive(claimable > 0 && !badgePending);
    const std::string text = std::to_string(claimable);
    const bool changed = _claimableRewardsLabel->Text() != text;
    _claimableRewardsLabel->SetText(text);
    // Other events also lead here, so the indicator pops only when the number differs from the
    // text it had.
    if (claimable >= 1 && changed) {
        _indicatorTween.Kill();
        _milestoneIndicatorRoot->SetLocalScale(0.5f);
        _indicatorTween = Tween::Scale(*_milestoneIndicatorRoot, 1.f, 0.3f).Ease(Ease::OutBack);
    }
}

void PartyLeaderboardsButton::SetTrophiesBubbleVisible(bool visible) {
    _bubbleTween.Kill();
    _bubbleTween =
        Tween::Scale(*_trophiesBubble, visible ? 1.f : 0.f, BubbleSeconds).Ease(visible ? Ease::OutBack : Ease::InBack);
}

void PartyLeaderboardsButton::SetTrophyCount(int count) const {
    _trophyCountLabel->SetText(std::to_string(count));
}

void PartyLeaderboardsButton::SetTrophyCountAnimated(int count) {
    SetTrophyCount(count);
    _arrivedTween.Kill();
    // A punch cut short leaves the target at some odd scale, so it goes back to 1 before the next
    // one starts from there.
    _flyTarget->Owner().SetLocalScale(1.f);
    _arrivedTween = Tween::PunchScale(_flyTarget->Owner(), Vector3(ArrivedPunch), ArrivedSeconds, 4);
}

// The order of the checks matters: a score not yet initialized must get the offline toast before
// the score is compared with 1, or it could be taken for a locked board. A missing service counts
// as locked.
void PartyLeaderboardsButton::OnClick() {
    const auto& party = _partyLeaderboards.TryGet();
    // With no answer from the server yet, the trophies that a match earned could not be kept: telling the player to
    // win some would be untrue.
    if (party && !party->IsScoreInitialized()) {
        if (const auto& toasts = _toasts.TryGet()) {
            toasts->ShowLocalizedToast(OfflineTerm, OfflineFallback, 0.f, ToastSortingOrder);
        }
        return;
    }
    if (!party || party->CurrentScore() < 1) {
        if (const auto& toasts = _toasts.TryGet()) {
            toasts->ShowLocalizedToast(LockedTerm, LockedFallback, 0.f, ToastSortingOrder);
        }
        return;
    }
    // The badge is acknowledged by the press itself, without waiting for the popup to open, so it
    // stays acknowledged even if opening fails.
    party->AcknowledgeBadge();
    PartyLeaderboardsPopup::TryOpenAsync(LifetimeToken()).Forget();
}

} // namespace Corvel
