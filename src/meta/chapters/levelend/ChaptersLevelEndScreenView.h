/*
 * Declares the end screen of a chapter match as one final view on top of the shared level end
 * base. Build makes the node tree and fills the private handles, and the overrides then join the
 * screen to the base's flow of playing, skipping, choosing a multiplier and continuing. The fill
 * steps are tasks that carry a cancellation token from Play downwards. The bars, the counter and
 * the current multiplier are open to outside readers only through const accessors.
 */
#pragma once

#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"
#include "meta/levelend/BaseLevelEndScreenView.h"

namespace Corvel {

class Button;
class ChaptersController;
class ChaptersLevelEndCurrencyView;
class ChaptersLevelEndProgressBar;
class ParticleImage;
class SkinDisplayView;

/// The level end of a match in the chapter mode: in front of the chapter's road, two bars fill with the share painted
/// and the rivals knocked out, each reached season prize flies into the counter, a video can double the count, and
/// continuing grants it.
class ChaptersLevelEndScreenView final : public BaseLevelEndScreenView {
public:
    static Ref<ChaptersLevelEndScreenView> Build(Node& parent);

    Placement RewardMultiplierPlacement() const override;
    Handle<Node> RewardMultiplierAnchor() const override;
    void OnRewardMultiplierSelected(int index) override;
    Task<> MultiplyPrizes(int index, CancellationToken token) override;
    void ResetRewardMultiplier() override;

    void Continue() override;
    float Multiplier() const { return _multiplier; }
    const Handle<ChaptersLevelEndCurrencyView>& CurrencyView() const { return _currencyView; }
    const Handle<ChaptersLevelEndProgressBar>& PaintBar() const { return _paintProgressView; }
    const Handle<ChaptersLevelEndProgressBar>& KillsBar() const { return _killsProgressView; }
    bool IsVideoOffered() const;

protected:
    Task<> Play(CancellationToken token) override;
    void HandleSkip() override;
    // Fixed answer to the base, whatever the bars have paid out on this screen.
    bool HasPrizesToClaim() const override { return false; }
    bool UsesNoThanksLabel() const override { return true; }

private:
    void OnWake() override;
    void OnClose() override;
    void SuspendOwnedBackgrounds() override;
    void ResumeOwnedBackgrounds() override;

    void PlayInit();
    void ResetView(const Color& zoneColor);
    void InitMilestonePrizes();
    Task<> PlayFillAnimation(CancellationToken token);
    Task<> PlayChaptersMilestonesFill(CancellationToken token);
    Task<> PlayChaptersKillsFill(CancellationToken token);
    // The bar, step and token come by value because a task can outlive the call that started it;
    // references could dangle after the first wait.
    Task<> FillToMilestone(Handle<ChaptersLevelEndProgressBar> bar, GameplayMilestonesStepModel step, Ease easing,
                           CancellationToken token, float revealDuration);
    void RevealPrize(const ChaptersLevelEndProgressBar& bar, const Ref<GameplayMilestonesPrize>& prize,
                     float revealDuration, bool instant);
    std::vector<GameplayMilestonesStepModel> CreateAscendingMilestoneSteps() const;
    std::vector<GameplayMilestonesStepModel> CreateAscendingKillMilestoneSteps() const;
    float GetKillFillTarget() const;
    void ShowContinueAndRvButtons();
    bool TryShowRvButton();
    void HideRewardMultiplier();
    void SkipToPrizes();
    void SkipToEnd();
    void SkipClaim();
    void OnRvButtonClicked();

    CachedService<ChaptersController> _chapters;
    // The root is the node to switch on or off as a whole. The two handles after it point to the
    // one video button inside it, once as a view and once as a plain button.
    Handle<Node> _rvMultiplyButtonRoot;
    Handle<UIButtonView> _rvMultiplyButton;
    Handle<Button> _rvButton;
    Handle<ChaptersLevelEndProgressBar> _paintProgressView;
    Handle<ChaptersLevelEndProgressBar> _killsProgressView;
    Handle<ChaptersLevelEndCurrencyView> _currencyView;
    Handle<SkinDisplayView> _skinDisplayView;
    Handle<ParticleImage> _confetti;
    // Starts at 1, the neutral factor, so a count multiplied by it stays as it is until another
    // value is set.
    float _multiplier = 1.f;
};

} // namespace Corvel
