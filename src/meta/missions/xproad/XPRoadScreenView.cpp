/*
 * Runs the XP road screen from opening to closing. On opening it compares the state cached at the
 * last visit with the current one: with no completed steps pending it only fills the bar and
 * counts up the XP, otherwise it blocks input, scrolls across the new steps while the bar fills
 * and hands over to the rank-up screen. Both paths share one tween sequence, which is killed
 * before a new one starts and again on closing. While the screen is open, each update decides
 * which arrow, if either, leads back to the current step.
 */
#include "meta/missions/xproad/XPRoadScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/async/Waits.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Ease.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/xproad/XPRoadLeaderboardView.h"
#include "meta/missions/xproad/XPRoadProgressView.h"
#include "meta/missions/xproad/XPRoadRankUpScreen.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float FillSeconds = 1.f;
constexpr float RankUpPause = 0.1f;
constexpr const char* FillSound = "XP_Fillbar";

void PlayFillFeedback() {
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->PlayDuration(FillSeconds);
    }
    AudioManager::TryPlay(FillSound);
}

} // namespace

void XPRoadScreenView::OnWake() {
    // The buttons are used unchecked, so Build has to set them before the view wakes. Both arrows
    // share a handler, since either one returns to the current step whichever way it lies.
    _closeButton->Click.Subscribe(this, &XPRoadScreenView::OnCloseButtonClicked);
    _leaderboardButton->Click.Subscribe(this, &XPRoadScreenView::OnLeaderboardButtonClicked);
    _upButton->Click.Subscribe(this, &XPRoadScreenView::OnFocusButtonClicked);
    _downButton->Click.Subscribe(this, &XPRoadScreenView::OnFocusButtonClicked);
}

void XPRoadScreenView::OnDispose() {
    _sequence.Kill();
    _rankUpBlock.Dispose();
    UIScreenViewWith<XPRoadScreenData>::OnDispose();
}

void XPRoadScreenView::Initialize(const XPRoadScreenData& data) {
    // Only the first call sets up the road; later ones return at once, so a different model passed
    // then is ignored. The model must not be null on the first call.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    _progressView->Initialize(*data.Model);
    _leaderboard->Hide(/*instant=*/true);
}

void XPRoadScreenView::OnCloseButtonClicked() const {
    if (HasData() && Data().CloseRequested) {
        Data().CloseRequested();
    }
}

void XPRoadScreenView::OnLeaderboardButtonClicked() const {
    if (const XPRoadStepModel* step = _road->CurrentStep()) {
        // The balance is read at the moment of the tap, and the task is left to run by itself.
        _leaderboard->Show(*step, XPRoadController::CurrentXpBalance()).Forget();
    }
}

void XPRoadScreenView::OnFocusButtonClicked() const {
    RefocusScrollRect(false);
}

void XPRoadScreenView::RefocusScrollRect(bool instant) const {
    if (const XPRoadStepModel* step = _road->CurrentStep()) {
        _progressView->FocusStep(step->Index, instant);
    }
}

void XPRoadScreenView::OnOpen() {
    _progressView->SetData(false);
    // Forced, because the status left from the last opening may already be the focused one; both
    // arrows start hidden.
    UpdateFocusButtons(FocusedStatus, /*force=*/true);
    if (_road->IsPendingCompletedSteps()) {
        // The block is taken before the sequence starts, as the sequence first waits for the end
        // of the frame and a touch could otherwise reach the road in between.
        _rankUpBlock = AcquireInputBlock();
        RunRankUpSequence(OpenToken()).Forget();
    } else {
        RunProgressSequence(OpenToken()).Forget();
    }
    // The first visit also stamps the rank-up time, provided there is a time service to ask.
    if (!_road->IsFTUEComplete()) {
        _road->SetIsFTUEComplete(true);
        if (const auto time = ServiceController::TryGet<ITimeController>()) {
            _road->SetLastRankUpDateTime(time->LocalNow());
        }
    }
    TrackingHelper::TrackXPScreenOpen();
}

void XPRoadScreenView::OnClose() {
    _sequence.Kill();
    _leaderboard->ClearLeaderboard();
    _leaderboard->Hide(/*instant=*/true);
}

Task<> XPRoadScreenView::RunProgressSequence(CancellationToken token) {
    // Scrolling waits for the end of the frame, after the list has been given its data in OnOpen.
    co_await Wait::Yield(Phase::EndOfFrame, token);
    RefocusScrollRect(true);
    const XPRoadCachedState& seen = _road->CachedStateOnXPRoadVisited();
    const float from = seen.TotalProgress();
    const float to = _road->TotalProgress();
    const int fromXp = seen.XpBalance();
    const int toXp = XPRoadController::CurrentXpBalance();
    const auto completed = [this] {
        if (HasData() && Data().OpenSequenceCompleted) {
            Data().OpenSequenceCompleted();
        }
    };
    // If the last visit already stood on the final step, there is nothing left to climb: the bar
    // is shown full and the sequence is reported complete without a tween.
    if (_road->Model() && seen.StepIndex() == _road->Model()->Steps.back().Index) {
        _progressView->SetXp(toXp);
        _progressView->SetProgress(1.f);
        completed();
        co_return;
    }
    // An unchanged balance fills without sound or haptics, but the tween still runs its second and
    // reports completion as usual.
    if (fromXp != toXp) {
        PlayFillFeedback();
    }
    _sequence.Kill();
    _sequence = Tween::Sequence()
                    .Append(Tween::Value(this, from, to, FillSeconds,
                                         [this](float value) { _progressView->SetProgress(value); }))
                    .Join(Tween::Value(this, static_cast<float>(fromXp), static_cast<float>(toXp), FillSeconds,
                                       [this](float value) { _progressView->SetXp(Math::RoundToInt(value)); }))
                    .AppendCallback(this,
                                    [this, completed] {
                                        // The totals are read again here, so XP that arrived
                                        // during the fill is shown at the end.
                                        _progressView->SetProgress(_road->TotalProgress());
                                        _progressView->SetXp(XPRoadController::CurrentXpBalance());
                                        completed();
                                    })
                    .Link(Owner());
}

Task<> XPRoadScreenView::RunRankUpSequence(CancellationToken token) {
    co_await Wait::Yield(Phase::EndOfFrame, token);
    if (!_road->IsPendingCompletedSteps()) {
        // Claimed meanwhile, from the debug menu: there is only the bar to fill.
        _rankUpBlock.Dispose();
        co_await RunProgressSequence(token);
        co_return;
    }
    const std::vector<XPRoadStepModel> pending = _road->CompletedSteps();
    // The range is taken from the two ends of the list, which must therefore be in step order.
    // With steps 3 to 5 pending, the scroll starts at step 2 and ends at step 5; with step 0
    // pending, it starts at step 0 itself.
    const int first = pending.front().Index;
    const int last = pending.back().Index;
    const float start = _progressView->GetFocusedScrollPosition(std::max(first - 1, 0));
    const float target = _progressView->GetFocusedScrollPosition(last);
    _progressView->SetScrollPosition(start);
    const XPRoadCachedState& seen = _road->CachedStateOnXPRoadVisited();
    const float lastTotal = seen.TotalProgress();
    const float currentTotal = _road->TotalProgress();
    const int fromXp = seen.XpBalance();
    const int toXp = XPRoadController::CurrentXpBalance();
    PlayFillFeedback();
    // One tween drives both bar and list, so they cannot drift apart. Filling from 0.2 to 0.6, a
    // value of 0.3 is a share of 0.25, and a scroll from 1000 to 2000 then stands at 1250.
    const auto follow = [this, start, target, lastTotal, currentTotal](float value) {
        _progressView->SetProgress(value);
        const float span = currentTotal - lastTotal;
        // With nothing to fill, the list goes straight to the last new step.
        const float share = std::abs(span) > 0.f ? Math::Clamp01((value - lastTotal) / span) : 1.f;
        _progressView->SetScrollPosition(start + (target - start) * share);
    };
    _sequence.Kill();
    _sequence = Tween::Sequence()
                    .Append(Tween::Value(this, lastTotal, currentTotal, FillSeconds, follow))
                    .Join(Tween::Value(this, static_cast<float>(fromXp), static_cast<float>(toXp), FillSeconds,
                                       [this](float value) { _progressView->SetXp(Math::RoundToInt(value)); }))
                    .AppendInterval(RankUpPause)
                    .Link(Owner());
    // The rank-up screen appears only after the fill and the short pause.
    co_await _sequence.Await(token);
    // If the cached index has no step, the first pending one stands in as the previous step.
    const XPRoadStepModel* previous = _road->Model()->GetStepModel(seen.StepIndex());
    _rankUpScreen->Show(pending, previous ? *previous : pending.front(), [this] { OnShowRankUpComplete(); });
}

void XPRoadScreenView::OnShowRankUpComplete() {
    // Input is given back before the callback, so whatever it starts finds the road released.
    _rankUpBlock.Dispose();
    _rankUpBlock = {};
    if (HasData() && Data().OpenSequenceCompleted) {
        Data().OpenSequenceCompleted();
    }
}

void XPRoadScreenView::OnUpdate() {
    if (IsOpen()) {
        UpdateFocusButtons(GetScrollRectFocusStatus(), /*force=*/false);
    }
}

int XPRoadScreenView::GetScrollRectFocusStatus() const {
    const XPRoadStepModel* step = _road->CurrentStep();
    if (!step) {
        return FocusedStatus;
    }
    const float target = _progressView->GetFocusedScrollPosition(step->Index);
    const float position = _progressView->ScrollPosition();
    // Within a quarter of a step counts as focused. With steps 300 high that is 75: a target of
    // 1000 seen from 940 needs no arrow, from 900 it needs the down arrow, as positions grow
    // downwards. The floor of 1 keeps the test passable when the step size is zero.
    if (std::abs(target - position) < std::max(0.25f * _progressView->StepViewSize(), 1.f)) {
        return FocusedStatus;
    }
    return target > position ? NeedsScrollDownStatus : NeedsScrollUpStatus;
}

void XPRoadScreenView::UpdateFocusButtons(int status, bool force) {
    // This runs on each update while open, so an unchanged status leaves the nodes alone. The
    // initial status matches none of the three real ones.
    if (status == _focusStatus && !force) {
        return;
    }
    _focusStatus = status;
    _upButton->Owner().SetActive(status == NeedsScrollUpStatus);
    _downButton->Owner().SetActive(status == NeedsScrollDownStatus);
}

} // namespace Corvel
