/*
 * Runs the level end of a chapter match. Play prepares the bars, fills them from prize to prize
 * while the reached prizes fly into the currency counter, and then offers the video multiplier or
 * moves straight on. Continue is where the points are credited and the screen is left; the
 * multiplied path and the skips of prizes or multiplying lead to it too. The current state decides
 * what a skip does, so each stage sets its state before it starts waiting or leaves.
 */
#include "meta/chapters/levelend/ChaptersLevelEndScreenView.h"

#include "appservices/haptics/HapticGroups.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/controls/Button.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/levelend/ChaptersLevelEndCurrencyView.h"
#include "meta/chapters/levelend/ChaptersLevelEndProgressBar.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/ChaptersOpaqueUiSuspend.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/LevelEndConfig.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float ShowSeconds = 0.15f;
constexpr float BeforeFillSeconds = 0.6f;
/// A full bar fills in two seconds.
constexpr float SecondsPerBar = 2.f;
constexpr float PaintRevealSeconds = 0.4f;
constexpr float KillRevealSeconds = 0.3f;
constexpr float HiddenCameraDepth = -5.f;

// A given depth also switches the camera on. Without one the camera is moved to the hidden depth
// but stays enabled. If the controller is not registered, nothing happens.
void SetBackgroundCamera(std::optional<float> depth) {
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        if (depth) {
            background->SetCameraEnabled(true);
        }
        background->SetCameraDepth(depth.value_or(HiddenCameraDepth));
    }
}

} // namespace

Placement ChaptersLevelEndScreenView::RewardMultiplierPlacement() const {
    return Placement::chapter_level_end_rv_multiplier;
}

Handle<Node> ChaptersLevelEndScreenView::RewardMultiplierAnchor() const {
    return _rvMultiplyButton ? Handle<Node>(_rvMultiplyButton->Owner()) : Handle<Node>();
}

void ChaptersLevelEndScreenView::OnWake() {
    BaseLevelEndScreenView::OnWake();
    if (_rvMultiplyButton) {
        _rvMultiplyButton->Click.Subscribe(this, &ChaptersLevelEndScreenView::OnRvButtonClicked);
    }
}

// Takes back what PlayInit set up: the character is hidden and the background camera returns to
// its hidden depth.
void ChaptersLevelEndScreenView::OnClose() {
    BaseLevelEndScreenView::OnClose();
    _skinDisplayView->Owner().SetActive(false);
    SetBackgroundCamera(std::nullopt);
}

void ChaptersLevelEndScreenView::SuspendOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Suspend();
}

void ChaptersLevelEndScreenView::ResumeOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Resume();
}

// The sequence

Task<> ChaptersLevelEndScreenView::Play(CancellationToken token) {
    PlayInit();
    // Without a skin there is no zone colour, so the paint bar falls back to the danger tone.
    ResetView(Model().SkinModel ? Model().SkinModel->ZoneColor() : Kit::Tones::Danger.face);
    co_await Delay(ShowSeconds, token);
    co_await Delay(BeforeFillSeconds, token);
    // A match with neither paint nor knockouts skips the filling and reaches the buttons after
    // 0.15 + 0.6 = 0.75 s.
    if (Model().FillAmount > 0.f || Model().KillCount >= 1) {
        co_await PlayFillAnimation(token);
    }
    ReleaseSequenceBlock();
    ShowContinueAndRvButtons();
}

void ChaptersLevelEndScreenView::PlayInit() {
    // An earlier run may have left the video multiplier here, and Continue pays with whatever this
    // holds.
    _multiplier = 1.f;
    _chapters->HoldLevelEndDrops(Model().MilestonePrizesToClaim);
    AcquireSequenceBlock();
    HideContinueButton();
    HideRewardMultiplier();
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
    SetBackgroundCamera(0.f);
    _skinDisplayView->Owner().SetActive(true);
    _skinDisplayView->SetSkin(Model().SkinModel, SkinShowMode::Immediate, SkinLODType::High).Forget();
    _paintProgressView->SetPrizes(ServiceController::Get<GameplayMilestonesController>()->GetLastGamePrizes());
    // The same requirement divides the kills in GetKillFillTarget, so the bar's text comes back to
    // the real number of knockouts.
    _killsProgressView->SetCountScale(static_cast<float>(_chapters->MaxGameKillRequirement()));
    _killsProgressView->SetPrizes(_chapters->LastGameKillMilestones());
    if (!Model().MilestonePrizesToClaim.empty()) {
        InitMilestonePrizes();
    }
}

void ChaptersLevelEndScreenView::ResetView(const Color& zoneColor) {
    _paintProgressView->SetValue(0.f);
    _paintProgressView->SetColor(zoneColor);
    _killsProgressView->SetValue(0.f);
    _confetti->Stop();
}

// Clears the sum and flags of the last run before the first prize can land.
void ChaptersLevelEndScreenView::InitMilestonePrizes() {
    _currencyView->Reset();
}

Task<> ChaptersLevelEndScreenView::PlayFillAnimation(CancellationToken token) {
    UpdateCurrentState(LevelEndState::Filling);
    UIFeedback::Play(HapticGroups::None, "Country_Points_Fly");
    std::vector<Task<>> fills;
    // A bar with nothing to show gets no task. Both tasks are created before the first is awaited,
    // and the method ends when both are done.
    if (Model().FillAmount > 0.f) {
        fills.push_back(PlayChaptersMilestonesFill(token));
    }
    if (Model().KillCount > 0) {
        fills.push_back(PlayChaptersKillsFill(token));
    }
    for (const Task<>& fill : fills) {
        co_await fill;
    }
}

// Picks the paint prizes that are also to be claimed, sorted by position. The order matters
// because FillToMilestone moves the bar to whatever position it is given: a lower one after a
// higher one would run the fill backwards.
std::vector<GameplayMilestonesStepModel> ChaptersLevelEndScreenView::CreateAscendingMilestoneSteps() const {
    const auto& toClaim = Model().MilestonePrizesToClaim;
    std::vector<GameplayMilestonesStepModel> steps;
    for (const Ref<GameplayMilestonesPrize>& prize :
         ServiceController::Get<GameplayMilestonesController>()->GetLastGamePrizes()) {
        if (std::ranges::find(toClaim, prize) != toClaim.end()) {
            steps.push_back({.Position = prize->Position, .Prize = prize});
        }
    }
    std::ranges::sort(steps, {}, &GameplayMilestonesStepModel::Position);
    return steps;
}

// The same selection for the knockout prizes, which come from the chapter controller's list.
std::vector<GameplayMilestonesStepModel> ChaptersLevelEndScreenView::CreateAscendingKillMilestoneSteps() const {
    const auto& toClaim = Model().MilestonePrizesToClaim;
    std::vector<GameplayMilestonesStepModel> steps;
    for (const Ref<GameplayMilestonesPrize>& prize : _chapters->LastGameKillMilestones()) {
        if (std::ranges::find(toClaim, prize) != toClaim.end()) {
            steps.push_back({.Position = prize->Position, .Prize = prize});
        }
    }
    std::ranges::sort(steps, {}, &GameplayMilestonesStepModel::Position);
    return steps;
}

// Not capped at 1: 25 knockouts against a requirement of 20 give 1.25. The minimum of 1 avoids a
// division by zero and matches the lower limit in SetCountScale.
float ChaptersLevelEndScreenView::GetKillFillTarget() const {
    return static_cast<float>(Model().KillCount) / static_cast<float>(std::max(1, _chapters->MaxGameKillRequirement()));
}

Task<> ChaptersLevelEndScreenView::PlayChaptersMilestonesFill(CancellationToken token) {
    for (const GameplayMilestonesStepModel& step : CreateAscendingMilestoneSteps()) {
        co_await FillToMilestone(_paintProgressView, step, Ease::Linear, token, PaintRevealSeconds);
    }
    const float target = Model().FillAmount;
    const float value = _paintProgressView->Value();
    // If the last prize already brought the bar to the target or beyond, it is not pulled back.
    if (target > value) {
        co_await _paintProgressView->SetValueAsync(target, (target - value) * SecondsPerBar, Ease::Linear, token);
    }
}

Task<> ChaptersLevelEndScreenView::PlayChaptersKillsFill(CancellationToken token) {
    for (const GameplayMilestonesStepModel& step : CreateAscendingKillMilestoneSteps()) {
        co_await FillToMilestone(_killsProgressView, step, Ease::Linear, token, KillRevealSeconds);
    }
    const float target = GetKillFillTarget();
    const float value = _killsProgressView->Value();
    // The bar reports at most 1, while the target may be higher. From a prize at 1 to a target of
    // 1.25 the fill stands still, and the count runs on for 0.5 s.
    if (target > value) {
        co_await _killsProgressView->SetValueAsync(target, (target - value) * SecondsPerBar, Ease::Linear, token);
    }
}

// The bar and the step are taken by value, so the coroutine holds its own copies across the wait.
// The reveal is started but not awaited, so the fill goes on while the icon flies.
Task<> ChaptersLevelEndScreenView::FillToMilestone(Handle<ChaptersLevelEndProgressBar> bar,
                                                   GameplayMilestonesStepModel step, Ease easing,
                                                   CancellationToken token, float revealDuration) {
    co_await bar->SetValueAsync(step.Position, std::abs(step.Position - bar->Value()) * SecondsPerBar, easing, token);
    // A leg of zero length returns without looking at the token, so this check keeps a cancelled
    // sequence from revealing one more prize.
    token.ThrowIfCancelled();
    if (step.Prize) {
        RevealPrize(*bar, step.Prize, revealDuration, /*instant=*/false);
    }
}

void ChaptersLevelEndScreenView::RevealPrize(const ChaptersLevelEndProgressBar& bar,
                                             const Ref<GameplayMilestonesPrize>& prize, float revealDuration,
                                             bool instant) {
    // The prize must not be null, as it is dereferenced for the lookup. If the bar has no view for
    // it, the counter ignores the call, but the tick still plays.
    _currencyView->RevealPrize(bar.FindPrizeView(*prize), prize, revealDuration, instant);
    UIFeedback::Play(HapticGroups::UiSmallImpact, "GM_Tick");
}

// Buttons

bool ChaptersLevelEndScreenView::TryShowRvButton() {
    // The offer needs a prize to multiply, a button and a video that is ready. If one of them is
    // missing, the caller gets false and continues without waiting for the player.
    if (Model().MilestonePrizesToClaim.empty() || !_rvMultiplyButtonRoot) {
        return false;
    }
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    if (!ads || !ads->IsRvAvailable()) {
        return false;
    }
    _rvMultiplyButtonRoot->SetActive(true);
    _rvMultiplyButton->Owner().SetActive(true);
    // Needed because OnRewardMultiplierSelected disables the button once an offer is taken.
    _rvButton->SetInteractable(true);
    Celebration::PopIn(*_rvMultiplyButtonRoot);
    return true;
}

bool ChaptersLevelEndScreenView::IsVideoOffered() const {
    return _rvMultiplyButtonRoot && _rvMultiplyButtonRoot->ActiveSelf();
}

void ChaptersLevelEndScreenView::ShowContinueAndRvButtons() {
    if (!TryShowRvButton()) {
        Continue();
        return;
    }
    // In this state HandleSkip does nothing, so a skip cannot pass over the choice between the
    // buttons.
    UpdateCurrentState(LevelEndState::MilestonesPending);
    ShowContinueButton();
}

void ChaptersLevelEndScreenView::HideRewardMultiplier() {
    if (_rvMultiplyButtonRoot) {
        _rvMultiplyButtonRoot->SetActive(false);
    }
}

void ChaptersLevelEndScreenView::OnRvButtonClicked() {
    // There is a single offer here, so the index is fixed at 0 and the handlers below ignore
    // theirs.
    RaiseRewardMultiplierClick(0);
}

void ChaptersLevelEndScreenView::OnRewardMultiplierSelected(int /*index*/) {
    if (_rvButton) {
        _rvButton->SetInteractable(false);
    }
}

// Brings the offer back with the button enabled, undoing both the hiding and the lock set on
// selection.
void ChaptersLevelEndScreenView::ResetRewardMultiplier() {
    if (_rvMultiplyButtonRoot) {
        _rvMultiplyButtonRoot->SetActive(true);
        _rvButton->SetInteractable(true);
    }
}

Task<> ChaptersLevelEndScreenView::MultiplyPrizes(int /*index*/, CancellationToken token) {
    AcquireSequenceBlock();
    HideContinueButton();
    HideRewardMultiplier();
    UpdateCurrentState(LevelEndState::MilestonesMultiplying);
    // Stored before the wait, because Continue pays with it: a skip during the counting still pays
    // the multiplied amount. The counter's animation does not change what is paid.
    _multiplier = static_cast<float>(ChaptersController::RvMultiplier);
    Celebration::Play(*_confetti, "ConfettiSmall");
    co_await _currencyView->Multiply(_multiplier, token);
    Continue();
}

// Leaving

void ChaptersLevelEndScreenView::Continue() {
    UpdateCurrentState(LevelEndState::Closing);
    // Read before EarnGamePoints, which may raise the level; comparing afterwards shows whether
    // this match completed one.
    const int levelBefore = _chapters->Level();
    const auto overlay = ServiceController::TryGet<ChaptersOverlayView>();
    if (overlay) {
        // Raised before the points are credited and lowered at the very end, so the overlay can
        // tell throughout that a transition may still follow.
        overlay->ProgressTransitionPending = true;
    }
    const int earned = _chapters->EarnGamePoints(Model().MilestonePrizesToClaim, _multiplier);
    if (_chapters->Level() > levelBefore) {
        // With a new level the amount is left for later instead of being played on the overlay,
        // and it is stored before leaving so that it is already there when the screen closes.
        _chapters->PendingSeasonCurrency = earned;
        DoContinue();
    } else {
        DoContinue();
        if (overlay && earned > 0) {
            // Started after DoContinue, and only if something was earned; without an overlay the
            // points are still credited.
            overlay->PlayProgressTransition(earned, /*animatePanel=*/true);
        }
    }
    if (overlay) {
        overlay->ProgressTransitionPending = false;
    }
}

void ChaptersLevelEndScreenView::HandleSkip() {
    // Before the buttons, a skip jumps to the prizes if there are some and otherwise to the end.
    // While multiplying it cuts the animation short. Once Continue has set Closing, further skips
    // fall through to the default and cannot pay again.
    switch (State()) {
    case LevelEndState::None:
    case LevelEndState::Opening:
    case LevelEndState::Filling:
        if (Model().MilestonePrizesToClaim.empty()) {
            SkipToEnd();
        } else {
            SkipToPrizes();
        }
        break;
    case LevelEndState::MilestonesMultiplying:
    case LevelEndState::MilestonesClaiming:
        SkipClaim();
        break;
    default:
        break;
    }
}

void ChaptersLevelEndScreenView::SkipToPrizes() {
    UpdateCurrentState(LevelEndState::MilestonesPending);
    // The running sequence is cancelled before the bars jump, so that it does not go on filling
    // towards further prizes.
    if (_controller->SkipToken) {
        _controller->SkipToken->Cancel();
    }
    _paintProgressView->SetValue(Model().FillAmount);
    _killsProgressView->SetValue(GetKillFillTarget());
    for (const Ref<GameplayMilestonesPrize>& prize : Model().MilestonePrizesToClaim) {
        // A prize that is not on the paint bar is taken to be on the knockout bar.
        const bool onPaint = static_cast<bool>(_paintProgressView->FindPrizeView(*prize));
        RevealPrize(onPaint ? *_paintProgressView : *_killsProgressView, prize, 0.f, /*instant=*/true);
    }
    ReleaseSequenceBlock();
    ShowContinueAndRvButtons();
    // A cancelled source stays cancelled, so later steps such as the multiplying need a new one;
    // linking it to the lifetime token ends it with the screen.
    _controller->SkipToken = CancellationSource::Linked({LifetimeToken()});
}

// Reached from HandleSkip when there is no prize to claim, so the bars just jump to their final
// values and nothing is revealed.
void ChaptersLevelEndScreenView::SkipToEnd() {
    UpdateCurrentState(LevelEndState::Closing);
    if (_controller->SkipToken) {
        _controller->SkipToken->Cancel();
    }
    _paintProgressView->SetValue(Model().FillAmount);
    _killsProgressView->SetValue(GetKillFillTarget());
    ReleaseSequenceBlock();
    // Without automatic navigation the player still has to press the continue button.
    if (!Config().AutoNavigate) {
        ShowContinueButton();
    } else {
        Continue();
    }
}

// Ends the multiplying early: the offer and the button are hidden, and Continue pays with the
// multiplier that MultiplyPrizes has already stored.
void ChaptersLevelEndScreenView::SkipClaim() {
    UpdateCurrentState(LevelEndState::Closing);
    if (_controller->SkipToken) {
        _controller->SkipToken->Cancel();
    }
    HideContinueButton();
    HideRewardMultiplier();
    Continue();
}

} // namespace Corvel
