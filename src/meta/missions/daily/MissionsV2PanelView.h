/*
 * Declares the panel that holds the current tab, the slots, the subscriptions and the animations
 * of the missions screen's body. Build fills in the handles, OnWake subscribes to the controls,
 * and Initialize then has to run for each showing, since it picks the tab and fills the slots. The
 * sorted missions are kept apart from the subscribed ones, because the first list follows the
 * order on screen and the second serves to remove handlers.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/Anchor.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionsV2Manager.h"

#include <array>
#include <vector>

namespace Corvel {

class CanvasGroup;
class Label;
class MissionsV2MainRewardView;
class MissionsV2SlotView;
class RectTransform;
class UIButtonView;
class V2Achievement;
class V2Mission;
namespace Gestures {
class SwipeDetector;
}

/// The body of the missions screen: its two tabs, the daily missions with their countdown and refresh, the content
/// shown once the day is done, and the achievements.
class MissionsV2PanelView final : public AsyncBehaviour {
public:
    using TabType = MissionsV2Tab;

    static constexpr float TabTransitionDuration = 0.3f;
    // Applies while the lifetime tab is open; the daily height comes from the layout instead.
    static constexpr float LifetimePanelHeight = 1315.f;
    static constexpr float MoveUpStagger = 0.1f;
    static constexpr float ContainerFadeDuration = 0.1f;

    static Ref<MissionsV2PanelView> Build(Node& parent);

    void Initialize();
    /// True when it changed the tab.
    bool OpenTab(TabType tab);
    void ApplyTab(TabType tab, bool animated);
    void SetInteractionsBlocked(bool blocked);
    void RefreshMissionsList();
    void RefreshAchievementsList();
    void RefreshMission(int slotIdx, const Handle<V2Mission>& mission, bool animated);
    void RefreshTabBadges();

    TabType CurrentTab() const { return _currentTab; }
    Handle<MissionsV2MainRewardView> MainReward() const { return _mainReward; }
    const std::array<Handle<MissionsV2SlotView>, MissionsV2Manager::DailyMissionCount>& DailySlots() const {
        return _dailyMissionSlots;
    }

private:
    void OnWake() override;
    void OnDispose() override;

    void SubscribeMissions();
    void UnsubscribeMissions();
    void OnDailyTabDown();
    void OnLifetimeTabDown();
    void OnSwipe(LayoutAxis axis, bool towardsStart);
    void OnRefreshClicked();
    void ShowPending(bool pending);
    void RestartTimers();

    void OnMissionReplaced(int slotIdx, const Handle<V2Mission>& mission, bool animated);
    void OnMissionProgressed(const Handle<V2Mission>& mission, int delta);
    void OnMissionClaimed(const Handle<V2Mission>& mission, Vector3 rewardPosition);
    void OnAchievementProgressed(const Handle<V2Achievement>& achievement, int delta);
    void OnAchievementClaimed(const Handle<V2Achievement>& achievement, int tier, Vector3 position);
    void OnClaimableCountChanged();
    Task<> WaitAndReorderSlots(CancellationToken token);
    // Progress and count events are ignored while the panel is inactive, which Initialize makes up
    // for by refreshing slots and badges at the next opening.
    bool IsLive() const { return !IsDisposed() && IsActiveAndEnabled(); }

    Handle<Gestures::SwipeDetector> _swipeDetector;
    // Sits on the panel itself and so covers what is built inside it; the tab strip stands
    // outside.
    Handle<CanvasGroup> _inputBlocker;
    Handle<MissionsV2MainRewardView> _mainReward;
    Handle<Node> _dailyMissionsContainer;
    Handle<Node> _lifetimeMissionsContainer;
    Handle<CanvasGroup> _currentMissionsContainer;
    Handle<CanvasGroup> _pendingMissionsContainer;
    Handle<UIButtonView> _refreshButton;
    Handle<UIButtonView> _dailyTabButton;
    Handle<UIButtonView> _lifetimeTabButton;
    Handle<RectTransform> _highlight;
    Handle<Label> _headerTimer;
    Handle<Label> _pendingTimer;
    std::array<Handle<MissionsV2SlotView>, MissionsV2Manager::DailyMissionCount> _dailyMissionSlots{};
    std::vector<Handle<MissionsV2SlotView>> _achievementSlots;
    // Sits on the daily tab's button, yet shows only while the lifetime tab is open; the
    // achievement badge is its mirror image.
    Handle<Node> _claimableMissionBadge;
    Handle<Node> _claimableAchievementBadge;

    // Sorted for display: after a refresh, entry i belongs to daily slot i, so an index found here
    // also picks the slot.
    std::vector<Handle<V2Mission>> _missions;
    std::vector<Handle<V2Mission>> _subscribedMissions;
    std::vector<Handle<V2Achievement>> _subscribedAchievements;
    bool _subscribedToManager = false;
    Handle<RectTransform> _panelTransform;
    float _dailyPanelHeight = 0.f;
    TabType _currentTab = TabType::Daily;
    // True from a claim until its reorder ends; Initialize clears it too.
    bool _sortPending = false;
    // Both tweens are kept so that a new tab change or the disposal can stop them.
    Tween _highlightTween;
    Tween _panelTween;
    CancellationSource _timers;
};

} // namespace Corvel
