#pragma once

#include "meta/levelend/LevelEndModel.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"

namespace Corvel {

class Label;
class LevelEndController;
class UIButtonView;
struct LevelEndConfig;
enum class Placement;

enum class LevelEndState {
    None = 0,
    Opening = 1,
    Filling = 2,
    Overfilling = 3,
    PaintbucketPending = 4,
    PaintbucketClaiming = 5,
    MilestonesPending = 6,
    MilestonesMultiplying = 7,
    MilestonesClaiming = 8,
    Closing = 9,
};

struct LevelEndScreenData : ScreenData {
    LevelEndModel Model;
};

/// What the screens after a match share: a sequence that can be skipped, and a way to continue.
class BaseLevelEndScreenView : public UIScreenViewWith<LevelEndScreenData> {
public:
    LevelEndState State() const { return _state; }
    bool SuppressLiveNotifications() const override { return true; }
    bool ShouldDisableTouchAnywhere() const;
    void ContinueForAutoRun() { Continue(); }

    // For the controller
    virtual void PlayHide();
    virtual void PauseAutoStart() {}
    virtual Placement RewardMultiplierPlacement() const = 0;
    virtual Handle<Node> RewardMultiplierAnchor() const = 0;
    virtual void OnRewardMultiplierSelected(int index) = 0;
    virtual Task<> MultiplyPrizes(int index, CancellationToken token) = 0;
    virtual void ResetRewardMultiplier() = 0;

protected:
    static const LevelEndConfig& Config();
    const LevelEndModel& Model() const { return Data().Model; }

    /// The two tap areas. Build them before the screen's own buttons, which must lie over them.
    void BuildTapAreas(Node& content);

    virtual Task<> Play(CancellationToken token) = 0;
    /// The running sequence has been cancelled: jump to its end.
    virtual void HandleSkip() = 0;
    virtual bool HasPrizesToClaim() const = 0;
    virtual bool UsesNoThanksLabel() const { return false; }
    /// The continue button's tap, once nothing is left to claim: leaves the screen, after whatever it grants.
    virtual void Continue() { DoContinue(); }

    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;

    void UpdateCurrentState(LevelEndState state);
    /// Cancelled by the next skip, and when the screen closes.
    CancellationToken SequenceToken() const;
    void AcquireSequenceBlock() { _sequenceBlock = AcquireInputBlock(); }
    void ReleaseSequenceBlock() { _sequenceBlock.Dispose(); }
    void ShowContinueButton();
    void HideContinueButton();
    void DoContinue();
    void RaiseRewardMultiplierClick(int index);

    CachedService<LevelEndController> _controller;

private:
    void OnSkipClicked();
    void OnContinueButtonClicked();
    /// The term of the words under the way on; the label words it for the keys or a pad itself.
    std::string_view GetContinueLabel() const;

    Handle<UIButtonView> _skipButton;
    Handle<UIButtonView> _continueButton;
    Handle<Label> _continueLabel;
    UILease _sequenceBlock;
    LevelEndState _state = LevelEndState::None;
};

} // namespace Corvel
