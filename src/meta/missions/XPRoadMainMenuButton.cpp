/*
 * Runs the home screen's XP road button, which first shows the state the player last saw and then
 * plays the change up to the current balance. Initialize loads the road's model, subscribes the
 * click and hands the cached step to SetData. SetData draws the old state and, if XP was gained,
 * starts a particle burst. The burst's first arrival starts the bar, the counter and the haptic;
 * its last arrival settles the final balance and the claim state. _targetProgress and
 * _lastXpBalance carry values from SetData to those callbacks, so SetData must run before a burst.
 */
#include "meta/missions/XPRoadMainMenuButton.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/particles/ParticleImage.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

constexpr Color ClaimPattern{0.125f, 0.75f, 0.125f, 1.f};
constexpr Color ClaimHighlight{0.93333334f, 0.99607843f, 0.60784316f, 1.f};
constexpr float BarSeconds = 1.f;
constexpr float GlowInSeconds = 0.8f;
constexpr float GlowOutSeconds = 0.5f;
constexpr float CountSeconds = 1.f;
constexpr float SparkleSeconds = 0.5f;
// Multiplies the alpha of the rank's dark colour: an alpha of 1 gives a pattern at 0.2.
constexpr float PatternAlpha = 0.2f;

} // namespace

void XPRoadMainMenuButton::OnWake() {
    InitParticles();
}

void XPRoadMainMenuButton::InitParticles() {
    const auto home = Owner().GetInParent<HomeScreenView>(Search::IncludeInactive);
    if (!home) {
        VandorLogger::LogWarning("XPRoadMainMenuButton is not under HomeScreenView; XP burst disabled.",
                                 LogCategory::Features);
        // A null handle marks the burst as unavailable: PlayXpBurst and OnDispose both test it
        // before use.
        _xpParticles = nullptr;
        return;
    }
    _xpParticles->SetOrigin(home->XpParticles());
    _xpParticles->SetAttractor(_xpIcon);
    _xpParticles->FirstParticleFinished.Subscribe(this, &XPRoadMainMenuButton::OnParticleStart);
    _xpParticles->LastParticleFinished.Subscribe(this, &XPRoadMainMenuButton::OnParticleFinish);
}

void XPRoadMainMenuButton::OnDispose() {
    if (_button) {
        _button->Click.UnsubscribeAll(this);
    }
    if (_xpParticles) {
        _xpParticles->FirstParticleFinished.UnsubscribeAll(this);
        _xpParticles->LastParticleFinished.UnsubscribeAll(this);
        _xpParticles->StopAndClear();
    }
    if (_xpIconParticles) {
        _xpIconParticles->StopAndClear();
    }
}

// OnStart and SetData both call this, so it does nothing once setup is done or while a load is
// running. After a failed load both flags are false, and a later call tries again.
void XPRoadMainMenuButton::Initialize() {
    if (!_isInitialized && !_isLoading) {
        InitializeAsync(LifetimeToken()).Forget();
    }
}

Task<> XPRoadMainMenuButton::InitializeAsync(CancellationToken token) {
    const auto road = _road.TryGet();
    if (!road || !road->IsEnabled() || FirstWeekController::IsChangeActive(FtueChange::HideXpRoad)) {
        _root->SetActive(false);
        co_return;
    }
    // Set before the first suspension, so that a second Initialize during the load does not start
    // another one.
    _isLoading = true;
    _root->SetActive(false);
    _buttonControl->SetInteractable(false);
    bool loaded = false;
    try {
        loaded = co_await road->LoadModel(token);
    } catch (...) {
        // Without this reset, a load that throws would leave the flag set and block each later
        // Initialize.
        _isLoading = false;
        throw;
    }
    _isLoading = false;
    if (!loaded) {
        _root->SetActive(false);
        co_return;
    }
    CompleteInitialization();
    // The step comes from the last home visit but the badge from the rank at the last visit to the
    // road, so the two can belong to different ranks.
    const XPRoadStepModel* step = road->Model()->GetStepModel(road->CachedStateOnHomeVisited().StepIndex());
    const XPRoadRankModel* rank = road->Model()->GetRankModel(road->CachedStateOnXPRoadVisited().RankId());
    // Shown before SetData, which then finds the root already active. A button that appears
    // through loading therefore does not raise Unlocked.
    _root->SetActive(IsXpButtonVisible());
    if (step && rank) {
        SetData(*step, Art::Get(rank->Icon));
    }
}

void XPRoadMainMenuButton::CompleteInitialization() {
    // Both InitializeAsync and SetData can get here. The exchange lets the first one through, so
    // the click is subscribed once and one press opens the road once.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    _buttonControl->SetInteractable(true);
    _button->Click.Subscribe(this, &XPRoadMainMenuButton::OnButtonClicked);
}

void XPRoadMainMenuButton::OnButtonClicked() const {
    _road->Open();
}

bool XPRoadMainMenuButton::IsXpButtonVisible() const {
    const auto road = _road.TryGet();
    return road && road->IsEnabled() && XPRoadController::CurrentXpBalance() > 0;
}

void XPRoadMainMenuButton::SetData(const XPRoadStepModel& step, const Ref<Sprite>& icon) {
    const int frame = Time::FrameCount();
    // Drops a repeated call for the same step within one frame, which would otherwise restart the
    // burst. Another step in the same frame still goes through.
    if (frame == _lastSetDataFrame && _lastSetDataStep == step.Index) {
        return;
    }
    const auto road = _road.TryGet();
    if (!road) {
        return;
    }
    if (!_isInitialized) {
        if (!road->IsModelLoaded()) {
            // This call's step and icon are dropped; once the model is loaded, InitializeAsync
            // calls SetData with the cached ones.
            Initialize();
            return;
        }
        CompleteInitialization();
    }
    _lastSetDataFrame = frame;
    _lastSetDataStep = step.Index;
    const bool wasActive = _root->ActiveSelf();
    const int balance = XPRoadController::CurrentXpBalance();
    _root->SetActive(balance > 0);

    const XPRoadCachedState& shown = road->CachedStateOnHomeVisited();
    // Comes before SetClaimState, because it paints the rank's colours and the claim state paints
    // its own over them.
    ShowStep(step, icon, shown);
    // With 120 XP shown at the last visit and 150 now, the text starts at 120, the delta is 30 and
    // the counter later runs from 120 to 150.
    const int delta = balance - shown.XpBalance();
    if (delta > 0) {
        PlayXpBurst(delta);
    }
    if (road->IsPendingCompletedSteps()) {
        _targetProgress = 1.f;
        // With XP still to fly in, the claim state waits for FinishCollecting, so that the bar can
        // fill first. With no gain there is no burst to wait for, and it appears at once.
        if (delta < 1) {
            SetClaimState(true, /*instant=*/true);
        }
    } else {
        _targetProgress = road->CurrentStepProgress();
        SetClaimState(false, /*instant=*/true);
    }
    if (balance >= 1 && !wasActive) {
        Unlocked.Raise();
    }
}

/// Shows the step as the player last saw it at home, with the XP balance of that visit.
void XPRoadMainMenuButton::ShowStep(const XPRoadStepModel& step, const Ref<Sprite>& icon,
                                    const XPRoadCachedState& shown) {
    _icon->SetSprite(icon);
    // The callback holds a copy of the index, so it does not depend on the step reference after
    // this method returns.
    _title->SetLocalizedText([index = step.Index] { return XPRoadHelper::GetStepName(index, true); });
    _progressText->SetText(XPRoadHelper::FormatXp(shown.XpBalance(), false));
    if (const XPRoadRankModel* rank = XPRoadHelper::GetRankModel(step.RankId)) {
        SetColor(*rank);
    }
    SetProgressBar(_isClaimable ? 1.f : shown.StepProgress(), /*animated=*/false);
    _lastXpBalance = shown.XpBalance();
}

/// As many particles as the XP earned since that visit, up to a burst's worth.
void XPRoadMainMenuButton::PlayXpBurst(int earnedXp) const {
    if (!_xpParticles) {
        VandorLogger::LogWarning("SetData ran before _xpParticles was initialized; skipping XP burst.",
                                 LogCategory::Features);
        return;
    }
    // A gain of 30 sets 30, while a gain of 120 is capped at 50.
    _xpParticles->Effect().rateOverLifetime = static_cast<float>(std::min(earnedXp, MaxBurst));
    _xpParticles->Play();
}

void XPRoadMainMenuButton::SetColor(const XPRoadRankModel& rank) const {
    _mainPanel->SetColor(rank.MainColor);
    _overrideImage->Owner().SetActive(!rank.ReskinnedBackground.empty());
    if (!rank.ReskinnedBackground.empty()) {
        _overrideImage->SetSprite(Art::Get(rank.ReskinnedBackground));
    }
    _borderImage->SetColor(rank.AltDarkColor);
    // The registration test comes first, so CurrentlyOldHome is asked only when a
    // ChaptersController exists.
    const bool isClassic =
        !ServiceController::IsRegistered<ChaptersController>() || ChaptersController::CurrentlyOldHome();
    _highlight->SetColor(isClassic ? ButtonDefaultInline : rank.InlineColor);
    _backgroundPattern->SetColor(rank.DarkColor.WithAlpha(rank.DarkColor.a * PatternAlpha));
}

void XPRoadMainMenuButton::SetProgressBar(float target, bool animated) {
    // A fill still running from an earlier call would overwrite the amount set below.
    _barTween.Kill();
    const auto road = _road.TryGet();
    const XPRoadStepModel* current = road ? road->CurrentStep() : nullptr;
    // On the road's last step there is no next one to progress towards, so the bar stays full
    // whatever target is passed.
    if (current && XPRoadHelper::IsLastStep(current->Index)) {
        _progressBar->SetFillAmount(1.f);
        return;
    }
    if (animated) {
        _barTween = Tween::Fill(*_progressBar, target, BarSeconds).Ease(Ease::OutSine).Link(Owner());
    } else {
        _progressBar->SetFillAmount(target);
    }
}

void XPRoadMainMenuButton::SetClaimState(bool claimable, bool instant) {
    _isClaimable = claimable;
    _claimText->Owner().SetActive(claimable);
    _claimEffect->SetActive(claimable);
    _notificationImage->SetActive(claimable);
    _title->Owner().SetActive(!claimable);
    _claimParticles->Owner().SetActive(claimable && !instant);
    _claimBorder->Owner().SetActive(claimable);
    if (_animator->Owner().ActiveInHierarchy()) {
        _animator->SetBool(ActiveParameter, claimable);
    }
    // Stopped before the glow is switched on, so that an unfinished fade-out cannot hide it later.
    _glowTween.Kill();
    if (claimable) {
        // Keeps the alpha that SetColor gave the pattern, so the claim colour is as faint as the
        // rank's.
        _backgroundPattern->SetColor(ClaimPattern.WithAlpha(_backgroundPattern->GetColor().a));
        _highlight->SetColor(ClaimHighlight);
        _claimGlow->Owner().SetActive(true);
        _glowTween = Tween::Fade(*_claimGlow, 1.f, instant ? 0.f : GlowInSeconds).Link(Owner());
        SetProgressBar(1.f, /*animated=*/false);
        AbstractHapticController::TryPlay(HapticGroups::UiDefaultClick);
        return;
    }
    const auto road = _road.TryGet();
    SetProgressBar(road ? road->CachedStateOnHomeVisited().StepProgress() : 0.f, /*animated=*/false);
    _glowTween = Tween::Fade(*_claimGlow, 0.f, instant ? 0.f : GlowOutSeconds)
                     .OnComplete(this, [this] { _claimGlow->Owner().SetActive(false); })
                     .Link(Owner());
}

// Runs when the first particle reaches the XP icon. The bar, the counter and the haptic start
// together and each last one second. A bar that is already claimable is full and is left alone.
void XPRoadMainMenuButton::OnParticleStart() {
    if (!_isClaimable) {
        SetProgressBar(_targetProgress, /*animated=*/true);
    }
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        _haptic = haptics->PlayDuration(CountSeconds);
    }
    _countTween.Kill();
    _countTween = Tween::Count(this, _lastXpBalance, XPRoadController::CurrentXpBalance(), CountSeconds,
                               [this](std::int64_t value) {
                                   _progressText->SetText(XPRoadHelper::FormatXp(static_cast<int>(value), false));
                                   UIFeedback::Play(HapticGroups::None, "Xp_Counter");
                               })
                      .Ease(Ease::Linear)
                      .Link(Owner());
    _xpIconParticles->Play();
    _xpIconAnimator->SetBool(CollectingParameter, true);
}

void XPRoadMainMenuButton::OnParticleFinish() {
    FinishCollecting(LifetimeToken()).Forget();
}

// Replaces the running effects with their end values, then decides the claim state that SetData
// held back during the burst. The icon's sparkle goes on for half a second longer.
Task<> XPRoadMainMenuButton::FinishCollecting(CancellationToken token) {
    if (!_isClaimable) {
        SetProgressBar(_targetProgress, /*animated=*/false);
    }
    _haptic.Kill();
    _progressText->SetText(XPRoadHelper::FormatXp(XPRoadController::CurrentXpBalance(), false));
    const bool isPending = _road->IsPendingCompletedSteps();
    SetClaimState(isPending, /*instant=*/false);
    if (isPending) {
        UIFeedback::Play(HapticGroups::None, "ConfettiSmall");
    }
    // Unscaled time lets the sparkle end even while game time is paused. The lifetime token is
    // passed because the lines after the wait use this object's members.
    co_await Wait::UnscaledSeconds(SparkleSeconds, token);
    _xpIconParticles->StopAndClear();
    _xpIconAnimator->SetBool(CollectingParameter, false);
}

} // namespace Corvel
