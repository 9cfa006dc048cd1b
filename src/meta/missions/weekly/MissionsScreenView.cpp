#include "meta/missions/weekly/MissionsScreenView.h"

#include "core/services/ServiceController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsListView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "ui/navbar/NavBarController.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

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
