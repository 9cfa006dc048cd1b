/*
 * Runs the revive offer: it shows the price as a video or a currency amount, counts down from
 * five, and passes the player's answer to the controller. Initialize fills in the price and the
 * killer, OnOpen starts the entrances and the countdown, and OnClose stops the countdown and the
 * delayed no-thanks button. The heart tween is the shared clock: CountDown reads its elapsed time,
 * while lost focus or a missing video pauses it, which holds the count too. When the count runs
 * out, input is blocked and CloseRequested is called.
 */
#include "meta/home/revive/RevivePopupView.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Image.h"
#include "engine/data/Strings.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/home/revive/RevivePopupPlayerView.h"
#include "meta/world/WorldLeagueController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/progress/LevelProgressController.h"
#include "ui/widgets/NoThanksButtonView.h"
#include "ui/widgets/UnifyingNoThanksConfig.h"

namespace Corvel {

namespace {

constexpr int CountdownSeconds = 5;
constexpr float EntranceSeconds = 0.3f;

constexpr Vector3 BeatPunch{0.1f};
constexpr float BeatSeconds = 0.3f;
constexpr float NumberBeatDelay = 0.08f;
constexpr float WaveScale = 2.2f;
// At 0.8 seconds a wave is gone before the next beat, a second later. The first one, delayed by
// 0.2, ends just as the first beat is due.
constexpr float WaveSeconds = 0.8f;
constexpr float FirstWaveDelay = 0.2f;

bool HasMilestones() {
    return FeatureManager::Configuration().GameplayMilestones.Config().IsEnabled;
}

bool IsVideoAvailable() {
    // Without the ads service there is no video either, so a missing service reads as unavailable.
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

bool IsTeamBattle() {
    return ServiceController::Get<GameManager>()->CurrentGameMode() == GameMode::TeamBattle;
}

bool IsChapter() {
    return !IsTeamBattle() && ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

// Empty when no milestone is found, and ShowHint then falls back to the general description.
std::optional<std::string> ChapterHint() {
    const Handle<Player> player = ServiceController::Get<GameplayController>()->MainPlayer();
    const auto next = ServiceController::Get<ChaptersController>()->TryGetClosestReviveMilestoneHint(
        player->ZonePercent(), player->KillCount());
    if (!next) {
        return std::nullopt;
    }
    const std::string remaining = std::to_string(next->Remaining);
    // Both placeholders get the same number, whichever term is chosen: with 3 remaining,
    // SEASON_KILLS and SEASON_PAINT are both 3.
    return Localization::Translate(next->IsKillMilestone ? "Chapters/revive_desc_kills" : "Chapters/revive_desc_paint",
                                   {{"SEASON_KILLS", remaining},
                                    {"SEASON_PAINT", remaining},
                                    {"SEASON_ICON", "<size=115%><sprite name=PNT></size>"}});
}

std::optional<std::string> LeagueHint() {
    const auto milestones = ServiceController::TryGet<GameplayMilestonesController>();
    // The null test must stay ahead of HasCrownMilestone, which is called through the same
    // pointer.
    if (IsTeamBattle() || !WorldLeagueController::UserEnrolled() || !HasMilestones() || !milestones ||
        !milestones->HasCrownMilestone()) {
        return std::nullopt;
    }
    return Strings::Replace(Localization::Translate("league_revive_indication"), "{0}",
                            "<size=130%><sprite name=CR></size>");
}

/// Over the popup, the bar shows the prizes that are still to be had.
void RaiseProgressBar(bool isRaised) {
    const auto progress = ServiceController::TryGet<LevelProgressController>();
    // The progress view may be of another kind; the cast then gives null and the function leaves
    // it alone.
    auto* bar = progress ? dynamic_cast<GameplayMilestonesLevelProgressView*>(&progress->View()) : nullptr;
    if (!bar || !HasMilestones()) {
        return;
    }
    bar->SetSortingOrder(isRaised ? UISortingOrder::Popups + 2 : UISortingOrder::ScreensOverlay);
    bar->UpdateRadialProgressBarState();
    if (isRaised) {
        bar->BlinkPrizes();
    }
}

} // namespace

void RevivePopupView::OnWake() {
    // One answer serves both buttons, since SetCost leaves just one of them active.
    const auto accept = [this] { _controller->TryToRevive(); };
    _rvButton->Click.Subscribe(this, accept);
    _gemButton->Click.Subscribe(this, accept);
    _noThanksButtonView->Click.Subscribe(this, &RevivePopupView::Dismiss);
}

void RevivePopupView::Initialize(const RevivePopupData& data) {
    SetCost(data.Cost);
    // Without a killer the whole row is hidden, and SetPlayer is skipped because there is no model
    // to dereference.
    _killedByPlayerView->Owner().SetActive(static_cast<bool>(data.KilledBy));
    if (data.KilledBy) {
        _killedByPlayerView->SetPlayer(*data.KilledBy);
    }
}

void RevivePopupView::SetCost(CurrencyAmount cost) const {
    const bool isVideo = cost.Currency == Currency::RV;
    _rvButton->Owner().SetActive(isVideo);
    _gemButton->Owner().SetActive(!isVideo);
    _balanceText->Owner().SetActive(!isVideo);
    // A video has no amount and no balance to show, so the currency labels, hidden by now, are
    // left as they are.
    if (isVideo) {
        return;
    }
    const auto balance = static_cast<int>(CurrenciesController::GetCurrency(cost.Currency));
    _gemCostText->SetText(CurrencySpriteHelper::FormatCurrency(cost.Currency, cost.Quantity, /*formatQuantity=*/false));
    _balanceText->SetText(Localization::Translate(
        "Revive/Balance", {{"AMOUNT", CurrencySpriteHelper::FormatCurrency(cost.Currency, balance)}}));
}

void RevivePopupView::OnOpen() {
    UIFeedback::Play(HapticGroups::None, "IngamePopup");
    RaiseProgressBar(true);
    ShowHint();

    _killedByPlayerView->Show();
    for (const auto& [piece, delay] : _entrances) {
        // Tweens from an earlier close may still be shrinking the piece; they have to go before it
        // grows, or both would drive its scale.
        Tween::KillAll(*piece);
        Tween::Scale(*piece, 1.f, EntranceSeconds).From(0.f).Delay(delay).Ease(Ease::OutBack).Unscaled();
    }
    PlayWave(FirstWaveDelay);

    _noThanksButtonView->Hide(/*instantly=*/true);
    // The button comes in only after the configured delay. OnClose kills this timer, so that it
    // can't bring the button back on a popup that is closing.
    _noThanksTimer = DelayCall(FeatureManager::Configuration().UnifyingNoThanks.Config().NoThanksDelay,
                               [this] { _noThanksButtonView->Show(/*instantly=*/false); });
    ResetTimer();
}

void RevivePopupView::ShowHint() const {
    _reviveTitleText->SetTerm(IsChapter() ? "ReviveContinue" : "GameOver");
    const std::optional<std::string> hint = IsChapter() ? ChapterHint() : LeagueHint();
    _hintLabel->SetText(hint ? *hint : Localization::Translate("Revive/Description"));
}

void RevivePopupView::OnClose() {
    StopTimer();
    for (const auto& [piece, delay] : _entrances) {
        Tween::KillAll(*piece);
        // With no From, the piece shrinks from whatever scale it has reached, so closing in the
        // middle of an entrance causes no jump.
        Tween::Scale(*piece, 0.f, EntranceSeconds).Delay(delay).Ease(Ease::InBack).Unscaled();
    }
    _noThanksTimer.Kill();
    _noThanksButtonView->Hide(/*instantly=*/false);
    RaiseProgressBar(false);
}

void RevivePopupView::Dismiss() const {
    UIFeedback::Play(HapticGroups::None, "GameOver");
    _controller->TryDecline();
}

void RevivePopupView::StopTimer() {
    // Both halves have to stop. CountDown's wait also passes once the tween is inactive, so a
    // routine left running would rush through the remaining ticks and request the close.
    _heartTween.Kill();
    StopAllRoutines();
}

void RevivePopupView::ResetTimer() {
    // Stopping first keeps a second call from leaving two countdowns running side by side.
    StopTimer();
    const auto showFill = [this](float fill) {
        _heartFillImage->SetFillAmount(fill);
        _ringFill->SetFillAmount(fill);
    };
    showFill(1.f);
    _reviveCountText->SetText(std::to_string(CountdownSeconds));
    // Linear keeps the fill in step with time: after 2 of the 5 seconds it stands at 0.6. The
    // tween must exist before CountDown starts, which pauses it and reads its elapsed time.
    _heartTween = Tween::Value(this, 1.f, 0.f, CountdownSeconds, showFill).Ease(Ease::Linear);
    StartRoutine(CountDown()).Forget();
}

Task<> RevivePopupView::CountDown() {
    // If no video is ready yet, the offer holds here with the heart still full.
    co_await WaitForVideo();
    for (int tick = CountdownSeconds - 1; tick >= 0; --tick) {
        _reviveCountText->SetText(std::to_string(tick));
        // The heart is the clock, so that whatever holds it holds the count as well.
        const auto due = static_cast<float>(CountdownSeconds - tick);
        // Tick 4 is due at 1 second and tick 0 at 5. That last moment is also when the tween ends,
        // so an inactive tween passes the wait as well.
        co_await Wait::Until([this, due] { return !_heartTween.IsActive() || _heartTween.Elapsed() >= due; });
        // A video can be lost during the second just waited for; the beat is then held until one
        // is ready again.
        co_await WaitForVideo();
        Beat(tick);
    }
    _timeOutBlock = AcquireInputBlock();
    Data().CloseRequested();
}

// True only for an offer priced as a video, with none available and the feature on. A currency
// price never waits.
bool RevivePopupView::MustWaitForVideo() const {
    return Data().Cost.Currency == Currency::RV && !IsVideoAvailable() &&
           FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

Task<> RevivePopupView::WaitForVideo() {
    if (MustWaitForVideo()) {
        _heartTween.Pause();
        co_await Wait::Until(IsVideoAvailable);
        // The video may become ready while the window has no focus. The heart then stays paused,
        // and OnApplicationFocus starts it on the return.
        if (Application::IsFocused()) {
            _heartTween.Play();
        }
    }
}

// A player in another window finds the rest of the offer on the return.
void RevivePopupView::OnApplicationFocus(bool focused) {
    // Only an offer under way has a heart that empties.
    if (!_heartTween.IsActive()) {
        return;
    }
    // Focus alone isn't enough to go on: while a video is still awaited, the heart is left for
    // WaitForVideo to start.
    if (!focused) {
        _heartTween.Pause();
    } else if (!MustWaitForVideo()) {
        _heartTween.Play();
    }
}

void RevivePopupView::Beat(int tick) const {
    // Ticks 4 to 1 use the heartbeat haptic; tick 0 uses the None group and keeps the sound.
    UIFeedback::Play(tick > 0 ? HapticGroups::Heartbeat : HapticGroups::None, "GameOver_Timer");
    const auto punch = [](Node& node) {
        return Tween::PunchScale(node, BeatPunch, BeatSeconds, /*vibrato=*/1, /*elasticity=*/0.5f)
            .Ease(Ease::InOutBack);
    };
    punch(*_heart);
    punch(_reviveCountText->Owner()).Delay(NumberBeatDelay);
    PlayWave(0.f);
}

void RevivePopupView::PlayWave(float delay) const {
    Tween::Scale(_heartWave->Owner(), WaveScale, WaveSeconds).From(1.f).Delay(delay).Ease(Ease::OutSine);
    // A delayed wave stays invisible until its fade begins, or it would sit at full strength over
    // the heart during the delay. Growth and fade share one length and delay, so it vanishes as it
    // reaches full size.
    _heartWave->SetAlpha(delay > 0.f ? 0.f : 1.f);
    const auto fade = [this](float alpha) { _heartWave->SetAlpha(alpha); };
    Tween::Value(this, 1.f, 0.f, WaveSeconds, fade).Delay(delay).Ease(Ease::OutCubic);
}

} // namespace Corvel
