#include "meta/missions/weekly/MissionsScreenView.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsListView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

namespace {

constexpr float OverlayScaleSeconds = 0.15f;
/// How long the level panel stays before it leaves with the frame.
constexpr float ParticlesHoldSeconds = 2.f;

} // namespace

void MissionsScreenView::OnOpen() {
    if (FirstWeekController::Ongoing()) {
        if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
            navBar->SetNotificationActive<MissionsScreenView>(false);
        }
    }
    RefreshFromStateModel();
    _prizePanelView->Claim.Subscribe(this, &MissionsScreenView::OnPrizeClaim);
}

void MissionsScreenView::OnClose() {
    _prizePanelView->Claim.UnsubscribeAll(this);
    // At once to its end, the level panel's leave included.
    if (_hideAnimation.IsActive()) {
        _hideAnimation.Complete(/*withInnerCallbacks=*/true);
    }
}

void MissionsScreenView::OnEnable() {
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &MissionsScreenView::OnCurrencyChanged);
}

void MissionsScreenView::OnDisable() {
    CurrenciesController::OnCurrencyChanged.Unsubscribe(this, &MissionsScreenView::OnCurrencyChanged);
}

void MissionsScreenView::OnCurrencyChanged(Currency currency, std::int64_t /*total*/, std::int64_t delta,
                                           const CurrencyHudOptions& /*options*/) {
    const auto ui = ServiceController::TryGet<UIController>();
    if (currency == Currency::PNT_CHPT_1 && delta > 0 && ui && ui->CurrentScreen() == this) {
        TriggerChaptersParticles(static_cast<int>(delta));
    }
}

void MissionsScreenView::TriggerChaptersParticles(int count) {
    const auto overlay = ServiceController::TryGet<ChaptersOverlayView>();
    if (!_particlesOverlay || !overlay) {
        return;
    }
    // The season's panel comes in where the banner of a just completed mission stands.
    if (const auto banner = ServiceController::TryGet<WeeklyMissionsNotificationController>()) {
        banner->Dismiss();
    }
    Node& frame = *_particlesOverlay;
    _hideAnimation.Kill();
    frame.SetLocalScale({1.f, 0.f, 1.f});
    frame.SetActive(true);
    overlay->StickWithTransform(Owner(), 0.f);
    const Handle<ChaptersOverlayView> chapters = overlay;
    _hideAnimation = Tween::Sequence()
                         .Append(Tween::ScaleY(frame, 1.f, OverlayScaleSeconds).Ease(Ease::OutCubic))
                         .AppendCallback(this,
                                         [chapters, count] {
                                             if (chapters) {
                                                 chapters->PlayProgressTransition(count, /*animatePanel=*/true);
                                             }
                                         })
                         .InsertCallback(ParticlesHoldSeconds, this,
                                         [chapters] {
                                             if (chapters) {
                                                 chapters->SetLevelPanelEnabled(false, /*instant=*/false);
                                             }
                                         })
                         .Insert(ParticlesHoldSeconds, Tween::ScaleY(frame, 0.f, OverlayScaleSeconds))
                         .OnComplete(this, [this] { _particlesOverlay->SetActive(false); })
                         .Link(Owner());
}

void MissionsScreenView::RefreshFromStateModel() {
    const auto& week = Data().StateModel;
    if (!week) {
        return;
    }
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
    const Handle<MissionDayModel> previous = _currentDay;
    _currentDay = week->GetCurrentDay();
    _daysListView->GoNextDay(previous, _currentDay);
    _prizePanelView->SetData(_currentDay, false);
    _missionsListView->SetData(_currentDay, week, true);
    _prizePanelView->SetProgress(true);
}

void MissionsScreenView::ShowWeek(const Handle<MissionsStateModel>& week) {
    Data().StateModel = week;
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

Task<> MissionsScreenView::PlayMissionClaimAsync(Handle<MissionInstanceModel> mission,
                                                 std::function<void(const Handle<Node>&)> rewardCurrencyCallback) {
    ++_claimingMissionCount;
    try {
        co_await _missionsListView->PlayMissionClaim(mission, std::move(rewardCurrencyCallback),
                                                     [this] { _prizePanelView->SetProgress(false); });
    } catch (...) {
        --_claimingMissionCount;
        throw;
    }
    --_claimingMissionCount;
    if (_claimingMissionCount > 0) {
        co_return;
    }
    if (_currentDay && _currentDay->IsClaimable()) {
        PersistentConfettiView::TryPlay();
        _prizePanelView->Complete(false);
    }
    _isSorting = true;
    const UILease block = AcquireInputBlock();
    try {
        co_await _missionsListView->PlaySorting();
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
