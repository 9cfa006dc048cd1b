#pragma once

#include "ui/framework/UIScreenView.h"
#include "ui/transitions/InPlaceTransitions.h"

#include <array>
#include <vector>

namespace Corvel {

class KillToWinController;
class KillToWinPlayerSlotView;
class KillToWinPlayerView;
class Label;
class Node;
class TimerView;
class UIButtonView;

struct KillToWinScreenData : ScreenData {
    /// The race is over, and the player's place decides the prize.
    bool IsCompleted = false;
};

/// The race of the kill-to-win event: six bars sorted by kills, the three prizes, the time left and the target.
class KillToWinScreenView final : public UIScreenViewWith<KillToWinScreenData>, public IUIEventScreenTransitionTarget {
public:
    static Ref<KillToWinScreenView> Build(Node& parent);

    void SetSlotDisabled(int slot, bool disabled) const;
    /// Closes to the home screen.
    void Hide();

private:
    void OnWake() override;
    Handle<Node> TransitionPanel() const override { return _panel; }
    void Initialize(const KillToWinScreenData& data) override;
    void OnOpen() override;
    void OnClose() override;
    void UpdateSortingOrder();
    void WinSequence(int slot);
    void SetCloseVisible(bool visible) const;

    CachedService<KillToWinController> _controller;
    /// What pops up as the screen opens: the heading, the prizes and the race.
    Handle<Node> _panel;
    Handle<Label> _killsText;
    Handle<Label> _subtitle;
    Handle<Node> _timerPill;
    Handle<TimerView> _countdown;
    Handle<UIButtonView> _close;
    std::array<Handle<KillToWinPlayerSlotView>, 3> _slots;
    std::array<Handle<KillToWinPlayerView>, 6> _bars;
};

} // namespace Corvel
