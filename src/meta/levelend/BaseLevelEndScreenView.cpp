/*
 * Runs the flow shared by the screens after a match: opening starts a cancellable sequence, a tap
 * on the skip area cuts it short, and a tap on the continue area leaves. The cancellation source
 * sits on the controller as SkipToken, and its presence also marks the screen as open, since
 * OnClose removes it and both tap handlers check for it. Derived screens supply the sequence, its
 * end state and the check for unclaimed prizes.
 */
#include "meta/levelend/BaseLevelEndScreenView.h"

#include "features/FeatureManager.h"
#include "meta/home/config/AutoStartConfig.h"
#include "meta/levelend/LevelEndConfig.h"
#include "meta/levelend/LevelEndController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

/// How far up from the bottom a tap continues while a tap elsewhere must not.
constexpr float SmallContinueArea = 190.f;
constexpr float PulseScale = 1.06f;
constexpr float PulseSeconds = 0.6f;
constexpr float LabelFadeSeconds = 0.3f;

Handle<UIButtonView> BuildTapArea(Node& parent, std::string name) {
    const Handle<UIButtonView> area = Kit::AsButton(Kit::Group(parent, std::move(name)).Hidden());
    area->SetIsScaled(false);
    area->SetHapticGroup(HapticGroups::UiCtaClick);
    // The screen's one way on, which Escape takes as well: skipping the count, then leaving.
    Kit::PressOnEnter(area->Owner());
    Kit::PressOnEscape(area->Owner());
    return area;
}

} // namespace

const LevelEndConfig& BaseLevelEndScreenView::Config() {
    return FeatureManager::Configuration().LevelEnd.Config();
}

void BaseLevelEndScreenView::BuildTapAreas(Node& content) {
    _skipButton = BuildTapArea(content, "Skip");
    // Built after the skip area, so it lies over it while both are active.
    _continueButton = BuildTapArea(content, "Continue");
    _continueLabel = Kit::Title(_continueButton->Owner(), {}, 64.f).Size(900.f, 100.f).On(Anchor::Bottom, 0.f, 120.f);
    Kit::RingAroundWords(_continueButton->Owner(), _continueLabel->Owner());
}

void BaseLevelEndScreenView::OnWake() {
    _skipButton->Click.Subscribe(this, &BaseLevelEndScreenView::OnSkipClicked);
    _continueButton->Click.Subscribe(this, &BaseLevelEndScreenView::OnContinueButtonClicked);
}

void BaseLevelEndScreenView::OnOpen() {
    // Hidden on each opening, as an earlier ShowContinueButton may have left it active.
    Kit::Widget<> area = Kit::Place(_continueButton->Owner()).Hidden();
    if (ShouldDisableTouchAnywhere()) {
        area.Dock(Anchor::Bottom, SmallContinueArea);
    } else {
        area.Fill();
    }
    // Must exist before Play is called: without it SequenceToken returns a token that is already
    // cancelled.
    _controller->SkipToken = CancellationSource::Linked({LifetimeToken()});
    // Set ahead of Play, which may move on to a later state itself.
    UpdateCurrentState(LevelEndState::Opening);
    Play(SequenceToken()).Forget();
}

void BaseLevelEndScreenView::OnClose() {
    // Emptied before cancelling, so whatever runs in response to the cancellation already finds
    // the screen closed. A second call finds nothing and does nothing.
    if (const auto sequence = std::exchange(_controller->SkipToken, std::nullopt)) {
        sequence->Cancel();
    }
}

bool BaseLevelEndScreenView::ShouldDisableTouchAnywhere() const {
    return Model().CanAutoplayNextGame && FeatureManager::Configuration().AutoStart.Config().DisableTouchAnywhere;
}

CancellationToken BaseLevelEndScreenView::SequenceToken() const {
    return _controller->SkipToken ? _controller->SkipToken->Token() : CancellationToken::Cancelled();
}

void BaseLevelEndScreenView::UpdateCurrentState(LevelEndState state) {
    using enum LevelEndState;
    _state = state;
    // In the remaining states, such as the two pending ones and Closing, the area is off and a tap
    // cannot skip.
    _skipButton->Owner().SetActive(state == Opening || state == Filling || state == PaintbucketClaiming ||
                                   state == MilestonesMultiplying || state == MilestonesClaiming);
}

void BaseLevelEndScreenView::OnSkipClicked() {
    if (Config().IsSkippable && _controller->SkipToken) {
        // Comes before HandleSkip, so that the old sequence is cancelled first and a token taken
        // during HandleSkip belongs to the new run.
        _controller->SkipToken->Restart(LifetimeToken());
        HandleSkip();
    }
}

void BaseLevelEndScreenView::ShowContinueButton() {
    Node& label = _continueLabel->Owner();
    _continueButton->Owner().SetActive(true);
    _continueLabel->SetTerm(GetContinueLabel());
    _continueLabel->SetAlpha(0.f);
    Tween::Fade(*_continueLabel, 1.f, LabelFadeSeconds).Unscaled();
    // Pulses from 1 to 1.06 and back in 1.2 seconds, without end, until the label is disabled or
    // its tweens are killed.
    Tween::Scale(label, PulseScale, PulseSeconds)
        .From(Vector3(1.f))
        .Loops(Tween::Forever, LoopMode::Yoyo)
        .Ease(Ease::InOutSine)
        .Unscaled()
        .Link(label, TweenLink::KillOnDisable);
    // Input is released last, when the continue area is already active and labelled.
    ReleaseSequenceBlock();
}

void BaseLevelEndScreenView::HideContinueButton() {
    Tween::KillAll(_continueLabel->Owner());
    _continueButton->Owner().SetActive(false);
}

std::string_view BaseLevelEndScreenView::GetContinueLabel() const {
    // Autoplay takes precedence: the label then offers the way back to the menu, even where
    // UsesNoThanksLabel is true.
    if (Model().CanAutoplayNextGame) {
        return "BackToMenu";
    }
    return UsesNoThanksLabel() ? "NoThanks" : "TapToContinue";
}

void BaseLevelEndScreenView::OnContinueButtonClicked() {
    // While prizes are unclaimed the tap does nothing, so they cannot be left behind by tapping
    // through.
    if (_controller->SkipToken && !HasPrizesToClaim()) {
        Continue();
    }
}

void BaseLevelEndScreenView::DoContinue() {
    _controller->OnContinueClicked(*this);
}

void BaseLevelEndScreenView::PlayHide() {
    // Closing switches the skip area off, and the block below then holds back input until
    // ReleaseSequenceBlock.
    UpdateCurrentState(LevelEndState::Closing);
    AcquireSequenceBlock();
}

void BaseLevelEndScreenView::RaiseRewardMultiplierClick(int index) {
    _controller->OnRewardMultiplierClicked(*this, index);
}

} // namespace Corvel
