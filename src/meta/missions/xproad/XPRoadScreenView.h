#pragma once

#include "core/services/CachedService.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"

#include <limits>

namespace Corvel {

class UIButtonView;
class XPRoadController;
class XPRoadLeaderboardView;
class XPRoadModel;
class XPRoadProgressView;
class XPRoadRankUpScreen;

struct XPRoadScreenData : ScreenData {
    Ref<XPRoadModel> Model;
    Action OpenSequenceCompleted;
    Action CloseRequested;
};

/// The whole XP road, the last step at the top: it fills its bar from where the player last saw it, or climbs across
/// the steps reached since and celebrates them, and has its leaderboard a tap away.
class XPRoadScreenView final : public UIScreenViewWith<XPRoadScreenData> {
public:
    static constexpr int FocusedStatus = 0;
    static constexpr int NeedsScrollDownStatus = 1;
    static constexpr int NeedsScrollUpStatus = -1;

    static Ref<XPRoadScreenView> Build(Node& parent);

    void OnCloseButtonClicked() const;
    void OnLeaderboardButtonClicked() const;
    void OnFocusButtonClicked() const;
    void RefocusScrollRect(bool instant) const;
    int GetScrollRectFocusStatus() const;

private:
    void OnWake() override;
    void OnDispose() override;
    Handle<Node> InputBlockerParent() const override { return _blockerRoot; }
    void OnUpdate() override;
    void OnOpen() override;
    void OnClose() override;
    void Initialize(const XPRoadScreenData& data) override;
    void UpdateFocusButtons(int status, bool force);
    Task<> RunProgressSequence(CancellationToken token);
    Task<> RunRankUpSequence(CancellationToken token);
    void OnShowRankUpComplete();

    CachedService<XPRoadController> _road;
    bool _isInitialized = false;
    int _focusStatus = std::numeric_limits<int>::min();
    UILease _rankUpBlock;
    Handle<UIButtonView> _upButton;
    Handle<UIButtonView> _downButton;
    Handle<UIButtonView> _closeButton;
    Handle<UIButtonView> _leaderboardButton;
    Handle<XPRoadLeaderboardView> _leaderboard;
    Handle<XPRoadProgressView> _progressView;
    Handle<XPRoadRankUpScreen> _rankUpScreen;
    Handle<Node> _blockerRoot;
    Tween _sequence;
};

} // namespace Corvel
