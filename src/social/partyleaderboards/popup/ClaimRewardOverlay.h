#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesProgression.h"

#include <optional>

namespace Corvel {

class AbstractHapticController;
class AudioManager;
class CanvasGroup;
class HeaderView;
class Label;
class PartyLeaderboardMilestonesService;
class PersistentConfettiView;
class QuorvinTallixWrapper;
class UIButtonView;

/// Lays the claimable milestone rewards out as prize cards, one for each currency, and lets the player take them,
/// take them doubled after a video, or leave them for later. It is a part of the party leaderboards popup.
class ClaimRewardOverlay final : public AsyncBehaviour {
public:
    /// Over the popups and over this overlay, which lies among them.
    static constexpr int HeaderForegroundOrder = 50;
    static constexpr int Multiplier = 2;

    static Ref<ClaimRewardOverlay> Build(Node& parent);

    void HideImmediately();
    void SetupRewards(PartyLeaderboardMilestonesSnapshot snapshot);
    void Show();

    void OnClaimClicked();
    void OnMultiplyClicked();
    void OnCancelClicked();

private:
    void OnEnable() override;
    void OnDisable() override;
    void BlockButtons() const;
    void SetButtonsActive(bool active) const;
    void PlayHide();
    Task<> ClaimRewards();
    Task<> TryMultiplyRewards();
    Task<> MarkClaimedAndHide(CancellationToken token);

    Handle<Node> _prizeContainer;
    Handle<UIButtonView> _claimButton;
    Handle<UIButtonView> _multiplyButton;
    Handle<UIButtonView> _cancelButton;
    Handle<CanvasGroup> _group;
    Handle<Node> _panel;
    Handle<Label> _multiplyText;
    Handle<Label> _multiplyTitleText;
    Handle<PersistentConfettiView> _confetti;

    CachedService<PartyLeaderboardMilestonesService> _milestones;
    CachedService<QuorvinTallixWrapper> _ads;
    CachedService<HeaderView> _header;
    CachedService<AudioManager> _audio;
    CachedService<AbstractHapticController> _haptics;
    RewardsVisualInfo _visualInfo;
    Tween _showTween;
    bool _headerWasShown = false;
    /// Where the header drew before the overlay raised it.
    std::optional<int> _headerPreviousOrder;
};

} // namespace Corvel
