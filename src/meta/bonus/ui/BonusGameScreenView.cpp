/*
 * Runs the bonus screen's opening, its ending and the gain of extra time as tween sequences that
 * call back into the round at set moments. The opening and the ending share _activeSequence:
 * starting one kills the former, a skip completes it, and its last callback clears it. The skip
 * button's visibility also decides whether keys steer the round, so each sequence must end by
 * hiding it. Callers may leave any of the callbacks empty.
 */
#include "meta/bonus/ui/BonusGameScreenView.h"

#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/match/GameplayController.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/ui/BonusGameAnimationView.h"
#include "meta/bonus/ui/BonusGameAudio.h"
#include "meta/bonus/ui/BonusGamePrizeCounterView.h"
#include "meta/bonus/ui/BonusGameTimerView.h"
#include "powers/vision/BetterVisionScreenView.h"
#include "ui/progress/LevelProgressController.h"
#include "ui/progress/LevelProgressView.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

namespace {

constexpr float CheckmarkAt = 0.2f;
constexpr float VignetteAt = 0.1f;
// The leads count back from the end of the mascot's animation, while CheckmarkAt and VignetteAt
// count from the start of the sequence.
constexpr float ProgressHideLead = 0.2f;
constexpr float CounterGap = 0.2f;
constexpr float TimerDelay = 0.2f;
constexpr float RedeemLead = 0.5f;
constexpr float DimLead = 0.4f;
constexpr float HeaderSlideSeconds = 0.2f;
constexpr float RedeemGap = 0.2f;
constexpr float RedeemHold = 2.5f;
constexpr float FadeSeconds = 0.2f;
constexpr float GainSeconds = 0.7f;

void PlayConfetti() {
    if (const auto confetti = ServiceController::TryGet<PersistentConfettiView>()) {
        confetti->Play();
    }
}

void StopConfetti() {
    if (const auto confetti = ServiceController::TryGet<PersistentConfettiView>()) {
        confetti->Stop();
    }
}

// Null both when there is no progress controller and when its view is of another type; the opening
// then goes without the checkmark.
LevelProgressView* StandardProgressView() {
    const auto progress = ServiceController::TryGet<LevelProgressController>();
    return progress ? dynamic_cast<LevelProgressView*>(&progress->View()) : nullptr;
}

} // namespace

void BonusGameScreenView::OnWake() {
    _background->SetAlpha(0.f);
    if (_skipButton) {
        _skipButton->Clicked.Subscribe(this, &BonusGameScreenView::SkipCurrentAnimation);
        SetSkipButtonActive(false);
    }
}

void BonusGameScreenView::OnOpen() {
    // An ending with rewards leaves the background at full alpha, so a reopened screen has to
    // start from zero again.
    _background->SetAlpha(0.f);
    _prizeCounter->Fill();
    _timerView->Fill();
    _gameplayMinimap->Owner().SetActive(!BonusGameController::HideMinimap());
    _gameplayMinimap->Activate();
    _vignetteView->Reset();
}

void BonusGameScreenView::OnClose() {
    _gameplayMinimap->Deactivate();
}

void BonusGameScreenView::OnDispose() {
    UIScreenView::OnDispose();
    if (_skipButton) {
        _skipButton->Clicked.Unsubscribe(this, &BonusGameScreenView::SkipCurrentAnimation);
    }
    // The sequence's callbacks use this view, so it is stopped before the view goes.
    _activeSequence.Kill();
    _activeSequence = {};
}

void BonusGameScreenView::ShowStartAnimation(Action setupReadyCallback, Action endAnimationCallback) {
    // Only one sequence is tracked, so the former one is killed before its handle is overwritten.
    _activeSequence.Kill();
    SetSkipButtonActive(false);
    Tween sequence = Tween::Sequence().Append(Tween::Fade(*_background, 1.f, BackgroundSeconds));
    if (const LevelProgressView* progress = StandardProgressView()) {
        // The progress view may answer with an inactive tween, which is left out of the sequence.
        if (const Tween checkmark = progress->AnimateBonusGameCheckmark(); checkmark.IsActive()) {
            sequence.Insert(CheckmarkAt, checkmark);
        }
    }
    sequence.Join(_animation->ShowAnimation(/*isStart=*/true));
    const float length = _animation->GetStartAnimationLength();
    // InsertCallback takes a time from the start of the sequence, so the order of these calls
    // doesn't set when they run. The setup callback is placed at 0, as the background begins to
    // darken, and the skip is offered only after SkipButtonDelay, one second in. The progress bar
    // leaves 0.2 seconds before the mascot's animation ends, or at 0 if that animation is shorter
    // than that.
    sequence.InsertCallback(0.f, this, [] { BonusGameAudio::Play("ConfettiBig"); })
        .InsertCallback(0.f, this, [] { PlayConfetti(); })
        .InsertCallback(VignetteAt, this, [this] { ActivateVignette(true); })
        .InsertCallback(std::max(length - ProgressHideLead, 0.f), this,
                        [] {
                            if (const auto progress = ServiceController::TryGet<LevelProgressController>()) {
                                progress->Hide(/*instantly=*/false);
                            }
                        })
        .InsertCallback(0.f, this,
                        [setupReadyCallback] {
                            if (setupReadyCallback) {
                                setupReadyCallback();
                            }
                        })
        .InsertCallback(SkipButtonDelay, this, [this] { SetSkipButtonActive(true); })
        .AppendInterval(CounterGap)
        .Append(_prizeCounter->Show())
        .Join(Tween::Fade(*_background, 0.f, FadeSeconds))
        .Join(_timerView->Show().Delay(TimerDelay))
        .OnComplete(this,
                    [this, endAnimationCallback] {
                        ClearActiveSequence();
                        if (endAnimationCallback) {
                            endAnimationCallback();
                        }
                    })
        .Link(Owner());
    // The handle is kept so that a tap can complete the sequence and a later animation or disposal
    // can kill it.
    _activeSequence = sequence.Play();
}

void BonusGameScreenView::ShowEndAnimation(Action currencyRedeemCallback, Action endAnimationCallback,
                                           bool hasPendingRewards) {
    // With EarlyEndGameFs enabled the ending waits for the controller's answer, then plays
    // whatever that answer is. WhileAlive ties the wait to this view.
    if (FeatureManager::Configuration().EarlyEndGameFs.IsEnabled()) {
        ServiceController::Get<GameplayController>()->TryShowFsAfterGame(
            WhileAlive(this, [this, currencyRedeemCallback, endAnimationCallback, hasPendingRewards](bool) {
                ShowEndAnimationInternal(currencyRedeemCallback, endAnimationCallback, hasPendingRewards);
            }));
        return;
    }
    ShowEndAnimationInternal(std::move(currencyRedeemCallback), std::move(endAnimationCallback), hasPendingRewards);
}

void BonusGameScreenView::ShowEndAnimationInternal(Action currencyRedeemCallback, Action endAnimationCallback,
                                                   bool hasPendingRewards) {
    _activeSequence.Kill();
    // Unlike the opening, the ending offers the skip at once.
    SetSkipButtonActive(true);
    const float length = _animation->GetEndAnimationLength();
    Tween sequence = Tween::Sequence()
                         .AppendCallback(this, [] { BonusGameAudio::Play("ConfettiSmall"); })
                         .AppendCallback(this, [] { PlayConfetti(); })
                         .Join(_animation->ShowAnimation(/*isStart=*/false))
                         .Join(_timerView->Hide(/*instant=*/false).Delay(TimerDelay))
                         .AppendInterval(length);
    // Only this branch calls currencyRedeemCallback; without pending rewards it is never run. For
    // a mascot animation of 3 seconds the counter starts to move and the header slides in at 2.5,
    // and the background darkens from 2.6 to 2.8. The redeem callback follows after a short gap,
    // and RedeemHold then leaves 2.5 seconds before the ending is reported.
    if (hasPendingRewards) {
        const float redeemAt = std::max(length - RedeemLead, 0.f);
        sequence.Insert(redeemAt, _prizeCounter->MoveToRedeemPosition())
            .InsertCallback(redeemAt, this,
                            [] {
                                if (const auto header = ServiceController::TryGet<HeaderView>()) {
                                    header->Show(/*showPlus=*/false, /*instantly=*/false, /*fade=*/false,
                                                 HeaderSlideSeconds);
                                }
                            })
            .Insert(std::max(length - DimLead, 0.f), Tween::Fade(*_background, 1.f, FadeSeconds))
            .AppendInterval(RedeemGap)
            .AppendCallback(this,
                            [currencyRedeemCallback] {
                                if (currencyRedeemCallback) {
                                    currencyRedeemCallback();
                                }
                            })
            .AppendInterval(RedeemHold);
    }
    // The active sequence is cleared before the caller's callback, so that an animation started
    // from the callback keeps its handle and its skip button. The vignette goes off after the
    // callback, and so ends up off even if the callback turned it on.
    sequence
        .AppendCallback(this,
                        [this, endAnimationCallback] {
                            ClearActiveSequence();
                            if (endAnimationCallback) {
                                endAnimationCallback();
                            }
                            ActivateVignette(false);
                        })
        .Link(Owner());
    _activeSequence = sequence.Play();
}

// This sequence is not stored in _activeSequence, so a skip doesn't complete it and a new opening
// or ending doesn't kill it. The vignette comes back on after the callback.
void BonusGameScreenView::ShowAdditionalTimeSetup(Action completedCallback) {
    Tween::Sequence()
        .Append(_timerView->AnimateGainSecondsForRv(GainSeconds))
        .AppendCallback(this,
                        [this, completedCallback] {
                            if (completedCallback) {
                                completedCallback();
                            }
                            ActivateVignette(true);
                        })
        .Link(Owner())
        .Play();
}

void BonusGameScreenView::ActivateVignette(bool activate) const {
    _vignetteView->Activate(activate);
}

Handle<Node> BonusGameScreenView::GetPrizeTransform(BonusGamePrizeType type) const {
    return _prizeCounter->GetStartingPointForChest(type);
}

Vector3 BonusGameScreenView::GetStartingPointForCurrencies(BonusGamePrizeType type) const {
    return _prizeCounter->GetStartingPointForCurrencies(type);
}

bool BonusGameScreenView::SteersWithKeys() const {
    // Keys steer whenever the skip is not on offer, and on a screen without a skip button they
    // always do.
    return !_skipButton || !_skipButton->Owner().ActiveSelf();
}

void BonusGameScreenView::SetSkipButtonActive(bool active) const {
    if (_skipButton) {
        _skipButton->Owner().SetActive(active);
    }
}

void BonusGameScreenView::SkipCurrentAnimation() {
    // A tap with nothing playing is ignored, so the mascot and the confetti are left alone.
    if (!_activeSequence.IsActive() || !_activeSequence.IsPlaying()) {
        return;
    }
    _animation->Hide();
    StopConfetti();
    // Completing with the inner callbacks still runs the steps that were jumped over, such as the
    // redeem callback, so the round moves on as if the animation had played out.
    _activeSequence.Complete(/*withInnerCallbacks=*/true);
}

void BonusGameScreenView::ClearActiveSequence() {
    // Drops the handle without killing the tween, since the sequences call this from their own
    // last callback. Hiding the skip gives the keys back to the round.
    _activeSequence = {};
    SetSkipButtonActive(false);
}

} // namespace Corvel
