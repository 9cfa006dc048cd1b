/*
 * Runs the weekly missions screen: it passes the week's current day to the day strip, the prize
 * panel and the mission list, and plays mission claims and season currency gains. A claim animates
 * its row and the panel's progress; when the last claim still running ends, the rows sort and all
 * three parts are refreshed from the week. The claim count and the sorting flag hold back a newly
 * given week until then. Day claims are only passed on, through the ClaimDay callback in the
 * screen's data.
 */
#include "meta/missions/weekly/MissionsScreenView.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsListView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

namespace {

constexpr float BandSeconds = 0.15f;
/// Long enough for the drops to land and the panel to count them.
constexpr float PanelSeconds = 2.f;
/// The claimed mission's card holds in its row, then rises and flies to the day's prize: the season's band and its
/// drops, which burst from the middle of the screen, wait until it has risen out of their way.
constexpr float ClaimCardSeconds = 1.5f;

} // namespace

void MissionsScreenView::OnOpen() {
    if (FirstWeekController::Ongoing()) {
        if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
            navBar->SetNotificationActive<MissionsScreenView>(false);
        }
    }
    RefreshFromStateModel();
    _prizePanelView->Claim.Subscribe(this, &MissionsScreenView::OnPrizeClaim);
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &MissionsScreenView::OnCurrencyChanged);
}

void MissionsScreenView::OnClose() {
    _prizePanelView->Claim.UnsubscribeAll(this);
    CurrenciesController::OnCurrencyChanged.Unsubscribe(this, &MissionsScreenView::OnCurrencyChanged);
    // Closing mid-sequence jumps to its end. The inner callbacks must run too, so that the level
    // panel is switched off even before its 3.5 second mark; OnComplete then hides the band and
    // suspends the overlay.
    if (_hideAnimation) {
        _hideAnimation.Complete(/*withInnerCallbacks=*/true);
    }
}

void MissionsScreenView::OnCurrencyChanged(Currency currency, std::int64_t /*amount*/, std::int64_t delta,
                                           const CurrencyHudOptions& /*options*/) {
    // The event reports changes made anywhere, so only gains of the season currency count, and
    // only while this is the current screen. A spend, with a delta of -5 say, plays nothing.
    const auto ui = ServiceController::TryGet<UIController>();
    if (currency != Currency::PNT_CHPT_1 || delta <= 0 || !ui || ui->CurrentScreen().Get() != this) {
        return;
    }
    TriggerChaptersParticles(static_cast<int>(delta));
}

void MissionsScreenView::TriggerChaptersParticles(int count) {
    const Handle<ChaptersOverlayView> overlay = ServiceController::TryGet<ChaptersOverlayView>();
    if (!_particlesOverlay || !overlay) {
        return;
    }
    // Finishes an earlier run before the band is set up again. Its OnComplete hides the band and
    // suspends the overlay, so left running, or finished after the lines below, it would undo this
    // new run.
    _hideAnimation.Kill(/*complete=*/true);
    Node& band = *_particlesOverlay;
    band.SetLocalScale({1.f, 0.f, 1.f});
    band.SetActive(true);
    // The overlay was left behind with the home; it stands over this screen, drawn, for as long as the drops fly.
    overlay->ResumeRendering();
    overlay->StickWithTransform(Owner(), 0.f);
    // The band opens from 1.5 to 1.65 seconds, then the drops start. At 3.5 seconds, counted from
    // the sequence's start, the level panel goes and the band closes, ending at 3.65. Unscaled
    // time keeps this pace when game time is slowed.
    _hideAnimation = Tween::Sequence()
                         .AppendInterval(ClaimCardSeconds)
                         .Append(Tween::ScaleY(band, 1.f, BandSeconds).Ease(Ease::OutCubic))
                         .AppendCallback(this,
                                         [overlay, count] {
                                             // The overlay isn't owned by this screen and may go
                                             // away during the wait, so each callback checks it
                                             // again.
                                             if (overlay) {
                                                 overlay->PlayProgressTransition(count, /*animatePanel=*/true);
                                             }
                                         })
                         .InsertCallback(ClaimCardSeconds + PanelSeconds, this,
                                         [overlay] {
                                             if (overlay) {
                                                 overlay->SetLevelPanelEnabled(false, /*instant=*/false);
                                             }
                                         })
                         .Insert(ClaimCardSeconds + PanelSeconds, Tween::ScaleY(band, 0.f, BandSeconds))
                         .OnComplete(this,
                                     [this, overlay] {
                                         _particlesOverlay->SetActive(false);
                                         // Emptied so that OnClose finds nothing left to finish.
                                         _hideAnimation = {};
                                         // The home beneath is still covered: so is its overlay again.
                                         if (overlay) {
                                             overlay->SuspendRendering();
                                         }
                                     })
                         .Unscaled()
                         .Link(Owner());
}

void MissionsScreenView::RefreshFromStateModel() {
    const auto& week = Data().StateModel;
    if (!week) {
        return;
    }
    // Stored first, since the panel and the list are filled from it. With no week the method has
    // already returned, leaving the screen as it was.
    _currentDay = week->GetCurrentDay();
    _prizePanelView->SetData(_currentDay, true);
    _daysListView->SetData(week);
    _missionsListView->SetData(_currentDay, week, false);
    _prizePanelView->SetProgress(true);
}

void MissionsScreenView::OnPrizeClaim(const Handle<MissionDayModel>& day) {
    if (Data().ClaimDay) {
        Data().ClaimDay(day, _prizePanelView->RewardTransform(), _prizePanelView->CurrencyPosition());
    }
}

void MissionsScreenView::GoNextDay() {
    const auto& week = Data().StateModel;
    if (!week) {
        return;
    }
    // Kept before _currentDay is overwritten, because the strip needs both the day it leaves and
    // the day it moves to.
    const Handle<MissionDayModel> previous = _currentDay;
    _currentDay = week->GetCurrentDay();
    _daysListView->GoNextDay(previous, _currentDay);
    _prizePanelView->SetData(_currentDay, false);
    _missionsListView->SetData(_currentDay, week, true);
    _prizePanelView->SetProgress(true);
}

void MissionsScreenView::ShowWeek(const Handle<MissionsStateModel>& week) {
    Data().StateModel = week;
    // The week is stored in either case. If claims or sorting are under way, the refresh at the
    // end of PlayMissionClaimAsync reads it from Data(), so the rows aren't replaced in
    // mid-animation.
    if (_claimingMissionCount == 0 && !_isSorting) {
        RefreshFromStateModel();
    }
}

void MissionsScreenView::SetDayCompleted(const Handle<MissionDayModel>& day) {
    _daysListView->SetDayCompleted(day);
}

void MissionsScreenView::PlayMissionClaim(const Handle<MissionInstanceModel>& mission,
                                          std::function<void(const Handle<Node>&)> rewardCurrencyCallback) {
    PlayMissionClaimAsync(mission, std::move(rewardCurrencyCallback)).Forget();
}

// Takes its parameters by value: the coroutine outlives the call that started it, and references
// to the caller's arguments could dangle after the first suspension.
Task<> MissionsScreenView::PlayMissionClaimAsync(Handle<MissionInstanceModel> mission,
                                                 std::function<void(const Handle<Node>&)> rewardCurrencyCallback) {
    ++_claimingMissionCount;
    try {
        // The list decides when the progress callback runs, so the bar moves during the claim,
        // ahead of the full refresh.
        co_await _missionsListView->PlayMissionClaim(mission, std::move(rewardCurrencyCallback),
                                                     [this] { _prizePanelView->SetProgress(false); });
    } catch (...) {
        // A failed claim must give back its count too, or ShowWeek would never refresh again.
        --_claimingMissionCount;
        throw;
    }
    --_claimingMissionCount;
    // Of overlapping claims only the last goes on. With two running, the first to end leaves 1 and
    // returns; the second leaves 0 and sorts for both.
    if (_claimingMissionCount > 0) {
        co_return;
    }
    if (_currentDay && _currentDay->IsClaimable()) {
        PersistentConfettiView::TryPlay();
        _prizePanelView->Complete(false);
    }
    _isSorting = true;
    // A local, so the block lasts through the sorting and the refresh, and ends with the coroutine
    // even on an exception.
    const UILease block = AcquireInputBlock();
    try {
        co_await _missionsListView->PlaySorting();
        // The screen's data may be gone after the wait, and the refresh reads it.
        if (HasData()) {
            RefreshFromStateModel();
        }
    } catch (...) {
        _isSorting = false;
        throw;
    }
    _isSorting = false;
}

} // namespace Corvel
