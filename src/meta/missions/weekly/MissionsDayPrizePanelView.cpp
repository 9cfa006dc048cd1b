/*
 * Shows one day's prize with its progress, and raises Claim when the player presses the button of
 * a claimable day. SetData stores the day and refreshes everything; SetProgress and SetClaimable
 * then update their own parts from that same day, and do nothing without one.
 */
#include "meta/missions/weekly/MissionsDayPrizePanelView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

constexpr float ProgressSeconds = 0.3f;
constexpr float ChangeSeconds = 0.25f;

} // namespace

void MissionsDayPrizePanelView::OnWake() {
    _claimButton->Click.Subscribe(this, &MissionsDayPrizePanelView::OnClaimClicked);
}

void MissionsDayPrizePanelView::OnClaimClicked() {
    // The state is checked again at the click, because the button's visibility dates from the last
    // SetClaimable. The day is not changed here; that is left to whoever listens to Claim.
    if (_day && _day->IsClaimable()) {
        Claim.Raise(_day);
    }
}

Vector3 MissionsDayPrizePanelView::CurrencyPosition() const {
    return _rewardRect ? _rewardRect->Owner().Position() : Vector3(0.f);
}

void MissionsDayPrizePanelView::SetData(const Handle<MissionDayModel>& day, bool instantly) {
    _day = day;
    // A null day turns off later refreshes and claims but leaves the previous content on the
    // panel.
    if (!day) {
        return;
    }
    _title->SetText(day->DayFullString());
    _rewardView->SetData(day->Reward());
    // A new day's progress is set at once even in an animated change, so the bar does not slide
    // from the previous day's value; only the panel's scale is animated.
    SetProgress(true);
    SetClaimable(false);
    if (!instantly) {
        _panel->SetLocalScale(0.9f);
        Tween::Scale(*_panel, 1.f, ChangeSeconds).Ease(Ease::OutBack).Link(*_panel);
    }
}

void MissionsDayPrizePanelView::SetProgress(bool instantly) {
    if (!_day) {
        return;
    }
    const int total = static_cast<int>(_day->Missions.size());
    const int claimed = _day->ClaimedMissionsCount();
    // A day without missions shows a full bar, which also avoids dividing by zero. With 3 of 4
    // claimed the ratio is 0.75.
    const float ratio = total == 0 ? 1.f : static_cast<float>(claimed) / static_cast<float>(total);
    _progressText->SetText(std::to_string(claimed) + " / " + std::to_string(total));
    // A fill animation still running would go on writing its own values over the new amount.
    Tween::KillAll(*_progressFill);
    if (instantly) {
        _progressFill->SetFillAmount(ratio);
    } else {
        Tween::Fill(*_progressFill, ratio, ProgressSeconds).Ease(Ease::OutCubic);
    }
}

void MissionsDayPrizePanelView::SetClaimable(bool animated) {
    if (!_day) {
        return;
    }
    const bool claimable = _day->IsClaimable();
    Node& button = _claimButton->Owner();
    button.SetActive(claimable);
    _claimedMark->SetActive(_day->IsClaimed());
    // The subtitle fills the remaining state, in which the day is neither claimable nor claimed.
    _subtitle->Owner().SetActive(!claimable && !_day->IsClaimed());
    if (claimable && animated) {
        button.SetLocalScale(0.f);
        Tween::Scale(button, 1.f, ChangeSeconds).Ease(Ease::OutBack).Link(button);
    }
}

} // namespace Corvel
