/*
 * Runs the body of the missions screen: it shows either the daily missions or the achievements,
 * and keeps their slots in step with the manager's data. Each opening goes through Initialize,
 * which applies the tab, subscribes to the manager and its items, and then fills the slots. After
 * that, manager and item events lead back to the same refresh methods, while a tap or a swipe
 * leads to ApplyTab. A claim takes a longer path: _sortPending holds back progress updates while
 * the claim animations end and the slots move up, after which the list is sorted afresh.
 */
#include "meta/missions/daily/MissionsV2PanelView.h"

#include "characters/carousel/SwipeDetector.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/MissionsV2MainRewardView.h"
#include "meta/missions/daily/MissionsV2SlotView.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2Mission.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "utils/formatting/TimeUpdateHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int TimerSegments = 2;

// Looked up afresh on each call and possibly empty, so callers test the handle before use.
Handle<MissionsV2Manager> Manager() {
    return ServiceController::TryGet<MissionsV2Manager>();
}

// The result never goes below zero: with the refresh due at 00:00 and the clock at 00:05, the
// difference of minus five minutes becomes zero. Without a manager it is zero as well.
TimeSpan UntilRefresh() {
    const auto manager = Manager();
    if (!manager) {
        return {};
    }
    const TimeSpan left = manager->NextRefresh() - ITimeController::LocalNowOrDevice();
    return left < TimeSpan{} ? TimeSpan{} : left;
}

} // namespace

void MissionsV2PanelView::OnWake() {
    _panelTransform = RectTransform::Of(Owner());
    // Has to be read before the first ApplyTab, which may set the panel to LifetimePanelHeight;
    // read later, that height could be taken for the daily one.
    _dailyPanelHeight = _panelTransform->SizeDelta().y;
    _dailyTabButton->PointerDown.Subscribe(this, &MissionsV2PanelView::OnDailyTabDown);
    _lifetimeTabButton->PointerDown.Subscribe(this, &MissionsV2PanelView::OnLifetimeTabDown);
    _refreshButton->Click.Subscribe(this, &MissionsV2PanelView::OnRefreshClicked);
    _swipeDetector->OnSwipe.Subscribe(this, &MissionsV2PanelView::OnSwipe);
    SubscribeMissions();
}

void MissionsV2PanelView::OnDispose() {
    _dailyTabButton->PointerDown.UnsubscribeAll(this);
    _lifetimeTabButton->PointerDown.UnsubscribeAll(this);
    _refreshButton->Click.UnsubscribeAll(this);
    _swipeDetector->OnSwipe.UnsubscribeAll(this);
    UnsubscribeMissions();
    _highlightTween.Kill();
    _panelTween.Kill();
    _timers.Cancel();
    SetInteractionsBlocked(false);
}

// Can run many times on one panel, so it also resets what the last showing may have left: a
// pending sort, blocked input and the slots' replace state.
void MissionsV2PanelView::Initialize() {
    const auto manager = Manager();
    // ApplyTab rather than OpenTab, because OpenTab returns early when the wanted tab is already
    // current and would skip the layout, the badges and the tracking.
    ApplyTab(manager ? manager->PreferredTab() : TabType::Daily, false);
    _sortPending = false;
    SetInteractionsBlocked(false);
    SubscribeMissions();
    for (const auto& slot : _dailyMissionSlots) {
        slot->ResetReplaceState();
    }
    RefreshMissionsList();
    RefreshAchievementsList();
}

// Works from the stored lists and not from the manager's current ones, since a replaced mission
// may be gone from those while it still holds this panel's handlers. A second call in a row finds
// the flag false and the lists empty, and changes nothing.
void MissionsV2PanelView::UnsubscribeMissions() {
    if (const auto manager = Manager(); manager && _subscribedToManager) {
        manager->MissionReplaced.UnsubscribeAll(this);
        manager->ClaimableCountChanged.UnsubscribeAll(this);
    }
    _subscribedToManager = false;
    for (const auto& achievement : _subscribedAchievements) {
        if (achievement) {
            achievement->TierClaimed.UnsubscribeAll(this);
            achievement->AchievementProgressed.UnsubscribeAll(this);
        }
    }
    for (const auto& mission : _subscribedMissions) {
        if (mission) {
            mission->RewardClaimed.UnsubscribeAll(this);
            mission->MissionProgressed.UnsubscribeAll(this);
        }
    }
    _subscribedAchievements.clear();
    _subscribedMissions.clear();
}

// Drops the old subscriptions first, so repeated calls from OnWake, Initialize and
// OnMissionReplaced do not stack handlers on the same event. While the manager is absent or not
// initialized nothing is subscribed, and the next Initialize tries again.
void MissionsV2PanelView::SubscribeMissions() {
    UnsubscribeMissions();
    const auto manager = Manager();
    if (!manager || !manager->Initialized()) {
        return;
    }
    manager->MissionReplaced.Subscribe(this, &MissionsV2PanelView::OnMissionReplaced);
    manager->ClaimableCountChanged.Subscribe(this, &MissionsV2PanelView::OnClaimableCountChanged);
    _subscribedToManager = true;
    for (const auto& achievement : manager->Achievements()) {
        achievement->TierClaimed.Subscribe(this, &MissionsV2PanelView::OnAchievementClaimed);
        achievement->AchievementProgressed.Subscribe(this, &MissionsV2PanelView::OnAchievementProgressed);
        _subscribedAchievements.emplace_back(achievement);
    }
    for (const auto& mission : manager->Missions()) {
        mission->RewardClaimed.Subscribe(this, &MissionsV2PanelView::OnMissionClaimed);
        mission->MissionProgressed.Subscribe(this, &MissionsV2PanelView::OnMissionProgressed);
        _subscribedMissions.emplace_back(mission);
    }
}

bool MissionsV2PanelView::OpenTab(TabType tab) {
    if (tab == _currentTab) {
        return false;
    }
    ApplyTab(tab, true);
    return true;
}

// Does its work even when the tab is already current. A value outside the two tabs throws before
// anything has changed.
void MissionsV2PanelView::ApplyTab(TabType tab, bool animated) {
    if (tab != TabType::Daily && tab != TabType::Lifetime) {
        throw std::out_of_range("tabType");
    }
    _currentTab = tab;
    const bool daily = tab == TabType::Daily;
    _mainReward->SetEnabled(daily, animated);
    _dailyMissionsContainer->SetActive(daily);
    _lifetimeMissionsContainer->SetActive(!daily);

    // The tabs halve the strip, so the highlight's place does not wait for a layout pass. It is an anchored place,
    // which turns with the tabs in a language that reads from the right.
    RectTransform& highlight = *_highlight;
    // Measured from the strip's centre: in a strip 1000 wide the quarter is 250, so the highlight
    // goes to -250 for the daily half and to 250 for the lifetime half.
    const float quarter = RectTransform::Of(*highlight.Owner().Parent()).Size().x * 0.25f;
    const float x = daily ? -quarter : quarter;
    // A running move is stopped in the animated and the direct case alike; otherwise a quick
    // second tab change would leave an older tween writing the same position.
    _highlightTween.Kill();
    if (animated) {
        _highlightTween = Tween::AnchoredMoveX(highlight, x, TabTransitionDuration).Ease(Ease::OutCubic);
    } else {
        highlight.SetAnchoredPosition({x, highlight.AnchoredPosition().y});
    }

    const Vector2 size{_panelTransform->SizeDelta().x, daily ? _dailyPanelHeight : LifetimePanelHeight};
    _panelTween.Kill();
    if (animated) {
        _panelTween = Tween::SizeDelta(*_panelTransform, size, TabTransitionDuration).Ease(Ease::OutCubic);
    } else {
        _panelTransform->SetSizeDelta(size);
    }
    // Reads _currentTab, so it has to come after the assignment above.
    RefreshTabBadges();

    const auto manager = Manager();
    // This looks at claims on the tab being opened, whereas the badges look at the other tab.
    const bool claimable =
        manager && (daily ? manager->ClaimableMissionCount() : manager->ClaimableAchievementsCount()) > 0;
    TrackingHelper::TrackMissionViewOpened(static_cast<int>(tab), claimable);
}

// The swipe detector is switched along with the canvas group, so that a swipe cannot change the
// tab while slots are moving.
void MissionsV2PanelView::SetInteractionsBlocked(bool blocked) {
    _inputBlocker->SetInteractable(!blocked);
    _swipeDetector->SetEnabled(!blocked);
}

void MissionsV2PanelView::RefreshTabBadges() {
    const auto manager = Manager();
    const int missions = manager ? manager->ClaimableMissionCount() : 0;
    const int achievements = manager ? manager->ClaimableAchievementsCount() : 0;
    // Each badge points from the open tab to claims waiting on the other.
    _claimableMissionBadge->SetActive(_currentTab == TabType::Lifetime && missions > 0);
    _claimableAchievementBadge->SetActive(_currentTab == TabType::Daily && achievements > 0);
}

// The tab changes on pointer down, not on release, and a press on the tab that is already open
// gives no feedback.
void MissionsV2PanelView::OnDailyTabDown() {
    if (_currentTab != TabType::Lifetime) {
        return;
    }
    ApplyTab(TabType::Daily, true);
    UIFeedback::Play(HapticGroups::UiSmallImpact, "Tap");
}

void MissionsV2PanelView::OnLifetimeTabDown() {
    if (_currentTab != TabType::Daily) {
        return;
    }
    ApplyTab(TabType::Lifetime, true);
    UIFeedback::Play(HapticGroups::UiSmallImpact, "Tap");
}

void MissionsV2PanelView::OnSwipe(LayoutAxis axis, bool towardsStart) {
    if (axis != HorizontalAxis) {
        return;
    }
    // Lifetime is the second tab, so a swipe towards the start brings it in and the opposite swipe
    // brings Daily back. When there is no further tab that way, OpenTab returns false and no
    // feedback plays.
    if (OpenTab(towardsStart ? TabType::Lifetime : TabType::Daily)) {
        UIFeedback::Play(HapticGroups::UiSmallImpact, "CharInfoScroll");
    }
}

void MissionsV2PanelView::OnRefreshClicked() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    if (!ads) {
        return;
    }
    // The missions are replaced only once the ad reports success. The callback looks the manager
    // up again instead of relying on one found at the time of the click.
    ads->ShowRv(WhileAlive(this,
                           [](bool success) {
                               const auto manager = Manager();
                               if (success && manager) {
                                   manager->ReplaceAllMissions(true, true);
                               }
                           }),
                Placement::daily_missions_refresh, _refreshButton->Owner());
}

void MissionsV2PanelView::RefreshMissionsList() {
    if (IsDisposed()) {
        return;
    }
    const auto manager = Manager();
    if (!manager || !manager->Initialized()) {
        return;
    }
    _missions.assign(manager->Missions().begin(), manager->Missions().end());
    // Unclaimed missions come first and each group keeps the manager's order: claimed A, open B,
    // claimed C, open D becomes B, D, A, C.
    std::ranges::stable_sort(_missions, [](const auto& a, const auto& b) { return !a->Claimed() && b->Claimed(); });
    ShowPending(manager->CompletedDay());
    RestartTimers();
    for (size_t index = 0; index < _dailyMissionSlots.size(); ++index) {
        const auto& mission = _missions[index];
        // The index is the place on screen, while SlotOf gives the mission's place in the manager;
        // after the sort the two can differ.
        _dailyMissionSlots[index]->SetData(mission, manager->SlotOf(*mission), false);
    }
}

// The pending container's active flag serves as the state, so a refresh that brings the same
// answer starts no new fade.
void MissionsV2PanelView::ShowPending(bool pending) {
    Node& pendingNode = _pendingMissionsContainer->Owner();
    if (pendingNode.ActiveSelf() == pending) {
        return;
    }
    CanvasGroup& shown = pending ? *_pendingMissionsContainer : *_currentMissionsContainer;
    CanvasGroup& hidden = pending ? *_currentMissionsContainer : *_pendingMissionsContainer;
    shown.Owner().SetActive(true);
    Tween::Fade(shown, 1.f, ContainerFadeDuration).From(0.f);
    const Handle<Node> hiddenNode = hidden.Owner();
    // The node is deactivated only when the fade ends, since it would otherwise vanish at once.
    // The handle is tested because the node may be gone by then.
    Tween::Fade(hidden, 0.f, ContainerFadeDuration).From(1.f).OnComplete(this, [hiddenNode] {
        if (hiddenNode) {
            hiddenNode->SetActive(false);
        }
    });
}

// Runs with each list refresh, so the earlier pair of countdowns has to give way to the new one or
// they would pile up on the same labels. Both share one token, which lets OnDispose end them
// together.
void MissionsV2PanelView::RestartTimers() {
    const CancellationToken token = _timers.Restart(LifetimeToken());
    TimeUpdateHelper::UpdateTimer(_headerTimer, &UntilRefresh, token, TimerSegments, false, true).Forget();
    TimeUpdateHelper::UpdateTimer(_pendingTimer, &UntilRefresh, token, TimerSegments, false, true).Forget();
}

void MissionsV2PanelView::RefreshAchievementsList() {
    const auto manager = Manager();
    if (!manager) {
        return;
    }
    const auto& achievements = manager->Achievements();
    // Rows beyond the list are switched off: with four achievements and six rows, rows 4 and 5 go
    // inactive.
    for (size_t index = 0; index < _achievementSlots.size(); ++index) {
        const bool used = index < achievements.size();
        _achievementSlots[index]->Owner().SetActive(used);
        if (used) {
            _achievementSlots[index]->SetData(Handle<V2Achievement>(achievements[index]));
        }
    }
}

// Two indices are in play: the position found in the sorted list picks the slot on screen, while
// slotIdx is the manager's own and is only handed on. A mission that is not in the list is
// ignored.
void MissionsV2PanelView::RefreshMission(int slotIdx, const Handle<V2Mission>& mission, bool animated) {
    const auto found = std::ranges::find(_missions, mission);
    if (found == _missions.end()) {
        return;
    }
    _dailyMissionSlots[static_cast<size_t>(found - _missions.begin())]->SetData(mission, slotIdx, animated);
}

// The order matters: the new mission needs handlers, then the list has to be rebuilt so that
// RefreshMission can find it. The last call sets the same slot once more, this time with the
// requested animation.
void MissionsV2PanelView::OnMissionReplaced(int slotIdx, const Handle<V2Mission>& mission, bool animated) {
    SubscribeMissions();
    RefreshMissionsList();
    RefreshMission(slotIdx, mission, animated);
}

// Progress that arrives during a pending sort is not drawn at once; the list refresh that ends the
// reorder sets the slots again from the missions.
void MissionsV2PanelView::OnMissionProgressed(const Handle<V2Mission>& mission, int) {
    if (!IsLive() || _sortPending) {
        return;
    }
    const auto manager = Manager();
    RefreshMission(manager ? manager->SlotOf(*mission) : -1, mission, false);
}

void MissionsV2PanelView::OnAchievementProgressed(const Handle<V2Achievement>&, int) {
    if (IsLive()) {
        RefreshAchievementsList();
    }
}

void MissionsV2PanelView::OnAchievementClaimed(const Handle<V2Achievement>&, int, Vector3) {
    RefreshAchievementsList();
}

void MissionsV2PanelView::OnClaimableCountChanged() {
    if (IsLive()) {
        RefreshTabBadges();
    }
}

// A further claim during the wait starts no second reorder; the running one checks the claim
// animations of all daily slots and so covers it too.
void MissionsV2PanelView::OnMissionClaimed(const Handle<V2Mission>&, Vector3) {
    if (_sortPending) {
        return;
    }
    _sortPending = true;
    WaitAndReorderSlots(InitMainTokenSource(LifetimeToken())).Forget();
}

// Moves the open missions up over the claimed ones. With slots claimed, open, open, slot 0 is
// skipped, slot 1 moves to place 0, and slot 2 follows to place 1 after the stagger. Claimed slots
// get no move of their own; the refresh at the end puts their missions last.
Task<> MissionsV2PanelView::WaitAndReorderSlots(CancellationToken token) {
    // Its destructor runs however the coroutine ends, by return or by exception, so the flag and
    // the input block do not outlast the reorder.
    struct Ending {
        MissionsV2PanelView* panel;
        ~Ending() {
            panel->_sortPending = false;
            if (!panel->IsDisposed()) {
                panel->SetInteractionsBlocked(false);
            }
        }
    } ending{this};

    co_await WaitUntil(
        [this] {
            return std::ranges::none_of(_dailyMissionSlots, [](const auto& slot) { return slot->IsClaimAnimating(); });
        },
        token);
    // Input stays open during the wait above, so more missions can be claimed meanwhile; from here
    // on the slots move and must not be pressed.
    SetInteractionsBlocked(true);
    std::vector<Task<>> moves;
    size_t destination = 0;
    for (size_t index = 0; index < _dailyMissionSlots.size(); ++index) {
        const auto& mission = _dailyMissionSlots[index]->Mission();
        if (!mission || mission->Claimed()) {
            continue;
        }
        const size_t target = destination++;
        if (target == index) {
            continue;
        }
        // The first move starts without delay and only later ones are staggered.
        if (!moves.empty()) {
            co_await Delay(MoveUpStagger, token);
        }
        moves.push_back(_dailyMissionSlots[index]->Reorder(_dailyMissionSlots[target]->Owner()));
    }
    co_await Wait::All(moves);
    if (!IsDisposed()) {
        RefreshMissionsList();
    }
}

} // namespace Corvel
