#pragma once

#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <vector>

namespace Corvel {

class Image;
class Label;
class NoThanksButtonView;
class Node;
class RevivePopupController;
class RevivePopupPlayerView;
class UIButtonView;
class WorldV3PlayerModel;

struct RevivePopupData : PopupData {
    CurrencyAmount Cost;
    /// Empty when nobody else is to blame.
    Ref<WorldV3PlayerModel> KilledBy;
    /// The countdown has run out.
    Action CloseRequested;
};

/// The offer of a revive: a heart that empties in five seconds, over the price. The heart stands still while the
/// window has no focus.
class RevivePopupView final : public UIPopupViewWith<RevivePopupData> {
public:
    static Ref<RevivePopupView> Build(Node& parent);

    void StopTimer();
    /// Starts the countdown afresh.
    void ResetTimer();

private:
    /// A piece of the popup, and how long after the others it comes and goes.
    struct Entrance {
        Handle<Node> Piece;
        float Delay = 0.f;
    };

    void BuildHeart(Node& tray);

    void OnWake() override;
    void Initialize(const RevivePopupData& data) override;
    void OnOpen() override;
    void OnClose() override;
    void OnApplicationFocus(bool focused) override;
    void SetCost(CurrencyAmount cost) const;
    void ShowHint() const;
    void Dismiss() const;

    Task<> CountDown();
    bool MustWaitForVideo() const;
    Task<> WaitForVideo();
    void Beat(int tick) const;
    void PlayWave(float delay) const;

    CachedService<RevivePopupController> _controller;
    Handle<Label> _reviveTitleText;
    Handle<Label> _hintLabel;
    Handle<Node> _heart;
    Handle<Image> _heartFillImage;
    Handle<Image> _ringFill;
    Handle<Image> _heartWave;
    Handle<Label> _reviveCountText;
    Handle<UIButtonView> _rvButton;
    Handle<UIButtonView> _gemButton;
    Handle<Label> _gemCostText;
    Handle<Label> _balanceText;
    Handle<NoThanksButtonView> _noThanksButtonView;
    Handle<RevivePopupPlayerView> _killedByPlayerView;
    std::vector<Entrance> _entrances;
    Tween _heartTween;
    Tween _noThanksTimer;
    UILease _timeOutBlock;
};

} // namespace Corvel
