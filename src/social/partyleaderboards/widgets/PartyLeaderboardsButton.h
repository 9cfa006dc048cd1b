#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {

class Button;
class Label;
class PartyLeaderboardMilestonesService;
class PartyLeaderboardService;
class RectTransform;
class ToastController;
class UIButtonView;

/// The party lobby's way to the party trophies board. It is locked until the first trophy, shows the count with a
/// dot until the board has been opened once, and the number of milestone rewards waiting to be claimed.
class PartyLeaderboardsButton final : public AsyncBehaviour {
public:
    static constexpr const char* LockedTerm = "Multiplayer/pa_lb_locked_toast";
    static constexpr const char* LockedFallback = "Win trophies by playing to join the leaderboard! Go play!";
    static constexpr const char* OfflineTerm = "NoConnectionToast";
    static constexpr const char* OfflineFallback = "No connection!";

    static Ref<PartyLeaderboardsButton> Build(Node& parent);

    void SetInteractable(bool interactable) const;
    RectTransform& FlyTarget() const { return *_flyTarget; }

    void Refresh();
    void SetTrophiesBubbleVisible(bool visible);
    void SetTrophyCount(int count) const;
    void SetTrophyCountAnimated(int count);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();
    void RefreshOnBadge(bool /*pending*/) { Refresh(); }

    Handle<Button> _button;
    Handle<UIButtonView> _click;
    Handle<Node> _lockIcon;
    Handle<Node> _badgeDot;
    Handle<Node> _trophyCountRoot;
    Handle<Label> _trophyCountLabel;
    Handle<RectTransform> _flyTarget;
    Handle<Node> _trophiesBubble;
    Handle<Node> _normalRoot;
    Handle<Node> _claimableRoot;
    Handle<Label> _claimableRewardsLabel;
    Handle<Node> _milestoneIndicatorRoot;
    Tween _bubbleTween;
    Tween _arrivedTween;
    Tween _indicatorTween;

    CachedService<ToastController> _toasts;
    CachedService<PartyLeaderboardService> _partyLeaderboards;
    CachedService<PartyLeaderboardMilestonesService> _milestones;
};

} // namespace Corvel
