/*
 * Fills and animates the weekly strip, in which a list view pairs the week's days with its cells
 * by position and each cell draws one day. SetData puts the cells straight into their state, while
 * GoNextDay and SetDayCompleted play the change as tweens on cells already filled. Taps go the
 * other way, from a cell's button to the day model's OnClick.
 */
#include "meta/missions/weekly/MissionsDaysListView.h"

#include "chests/ChestType.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

constexpr float StateSeconds = 0.5f;
constexpr float CurrentTextScale = 1.15f;

} // namespace

// Variants of a rarity share one colour, so Common, CommonNewChar and CommonFtue all give
// CommonChestColor. Chests are settled before the currency is compared, and a chest type without a
// case of its own turns white.
Color MissionsDayView::OutlineColor(CurrencyAmount reward) {
    if (reward.IsChest()) {
        switch (reward.GetChestType()) {
        case ChestType::Common:
        case ChestType::CommonNewChar:
        case ChestType::CommonFtue:
            return CommonChestColor;
        case ChestType::Rare:
        case ChestType::RareNewChar:
            return RareChestColor;
        case ChestType::Epic:
        case ChestType::EpicNewChar:
            return EpicChestColor;
        case ChestType::Legendary:
        case ChestType::LegendaryNewChar:
            return LegendaryChestColor;
        case ChestType::Classic:
            return ClassicChestColor;
        default:
            return Colors::White;
        }
    }
    if (reward.Currency == Currency::CO || reward.Currency == Currency::CO_Multiplier) {
        return CoinsColor;
    }
    return reward.Currency == Currency::GE ? GemsColor : Colors::White;
}

// Pairs with OnDisable, which drops both subscriptions, so a cell that is switched off and on
// again does not answer one tap twice.
void MissionsDayView::OnEnable() {
    _button->Click.Subscribe(this, &MissionsDayView::OnClicked);
    _button->LockClicked.Subscribe(this, &MissionsDayView::OnClicked);
}

void MissionsDayView::OnDisable() {
    _button->Click.UnsubscribeAll(this);
    _button->LockClicked.UnsubscribeAll(this);
}

void MissionsDayView::OnClicked() {
    if (_day) {
        _day->OnClick();
    }
}

// A null day hides the cell and returns before anything is read from the model.
void MissionsDayView::SetData(const Handle<MissionDayModel>& day, bool isCurrent) {
    _day = day;
    if (!day) {
        Owner().SetActive(false);
        return;
    }
    _reward = day->Reward();
    _outline->SetColor(isCurrent ? OutlineColor(_reward) : Colors::White);
    if (isCurrent && _arrowView) {
        _arrowView->SetTarget(_cell, false);
    }
    // Size and prize scale follow the day's own state, while outline, arrow and text follow
    // isCurrent. A current day that is already claimed therefore keeps its coloured outline but
    // gets a cell of 116 and a prize at 0.8.
    const bool big = day->State() == DayStates::Current;
    _cell->SetSizeDelta(Vector2(big ? CurrentSize : OtherSize));
    _dayText->Owner().SetLocalScale(isCurrent && !day->IsClaimed() ? CurrentTextScale : 1.f);
    _prizeView->SetData(_reward);
    _prizeView->Owner().SetLocalScale(big ? 1.f : 0.8f);
    _dayText->SetText(day->DayShortString());
    ApplyDayStateVisuals();
}

// Reads _day unchecked, so callers must have made sure it is set, as SetData and SetCurrent do.
void MissionsDayView::ApplyDayStateVisuals() {
    const DayStates state = _day->State();
    if (const auto button = _button->Owner().Get<Button>()) {
        // A locked day still answers a tap, with the toast that says when it opens.
        button->SetInteractable(state != DayStates::Unset);
    }
    _checkmark->Owner().SetActive(state == DayStates::Claimed);
    _lock->Owner().SetActive(state == DayStates::Locked);
    _overlay->Owner().SetActive(state == DayStates::Locked || state == DayStates::Claimed);
}

// Changes the look only and leaves the model's state as it is. The tick drops from three times its
// size to 1, and OutBack carries it slightly past that before it settles.
void MissionsDayView::SetCompleted() {
    Node& check = _checkmark->Owner();
    check.SetActive(true);
    check.SetLocalScale(3.f);
    _checkmark->SetAlpha(0.f);
    Tween::Scale(check, 1.f, StateSeconds).Ease(Ease::OutBack);
    Tween::Fade(*_checkmark, 1.f, StateSeconds);
    _overlay->Owner().SetActive(true);
    _overlay->SetAlpha(0.f);
    // 0.5 is also the alpha the overlay is built with.
    Tween::Fade(*_overlay, 0.5f, StateSeconds);
    // Cell, text and prize end at 116, 1 and 0.8, the values SetData gives a claimed day, so a
    // later refresh does not make them jump.
    Tween::SizeDelta(*_cell, Vector2(OtherSize), StateSeconds).Ease(Ease::InOutCirc);
    Tween::Scale(_dayText->Owner(), 1.f, StateSeconds).Ease(Ease::InOutCirc);
    Tween::Scale(_prizeView->Owner(), 0.8f, StateSeconds).Ease(Ease::InOutCirc);
    _outline->SetColor(Colors::White);
}

void MissionsDayView::SetCurrent() {
    if (!_day) {
        return;
    }
    // The state is written first because ApplyDayStateVisuals reads it back from the model; the
    // other way round, a locked day would keep its lock and overlay while it grows.
    _day->SetState(DayStates::Current);
    ApplyDayStateVisuals();
    Tween::SizeDelta(*_cell, Vector2(CurrentSize), StateSeconds).Ease(Ease::InOutCirc);
    Tween::Scale(_prizeView->Owner(), 1.f, StateSeconds).Ease(Ease::InOutCirc);
    Tween::Scale(_dayText->Owner(), CurrentTextScale, StateSeconds).Ease(Ease::InOutCirc);
    Tween::Tint(*_outline, OutlineColor(_reward), StateSeconds);
    if (_arrowView) {
        _arrowView->SetTarget(_cell, false);
    }
}

// Comes before SetData if the current cell is to point the arrow during that call, because a cell
// without an arrow skips the step.
void MissionsDaysListView::SetPrizeArrow(const Handle<MissionsPrizePanelArrowView>& arrow) {
    for (const auto& day : _days) {
        day->SetPrizeArrow(arrow);
    }
}

void MissionsDaysListView::SetData(const Handle<MissionsStateModel>& week) {
    const auto current = week->GetCurrentDay();
    const auto& days = week->Days();
    for (std::size_t index = 0; index < _days.size(); ++index) {
        // Cells beyond the week's days get null and hide: with seven cells and five days, indices
        // 5 and 6 go dark. The null test below keeps such a cell from counting as current when the
        // week has no current day either.
        const Handle<MissionDayModel> day = index < days.size() ? Handle<MissionDayModel>(days[index]) : nullptr;
        _days[index]->SetData(day, day && day == current);
    }
}

Handle<MissionsDayView> MissionsDaysListView::CellOf(const MissionDayModel& day) const {
    // A negative index turns into a huge unsigned number and fails the same bounds check as one
    // past the end, so both give null.
    const auto index = static_cast<std::size_t>(day.Index());
    return index < _days.size() ? _days[index] : nullptr;
}

// Either day may be null, for instance when no day follows, and the other half still plays. With
// both given, the old cell shrinks while the new one grows over the same half second.
void MissionsDaysListView::GoNextDay(const Handle<MissionDayModel>& currentDay,
                                     const Handle<MissionDayModel>& nextDay) {
    if (currentDay) {
        if (const auto cell = CellOf(*currentDay)) {
            cell->SetCompleted();
        }
    }
    if (nextDay) {
        if (const auto cell = CellOf(*nextDay)) {
            cell->SetCurrent();
        }
    }
}

void MissionsDaysListView::SetDayCompleted(const Handle<MissionDayModel>& day) {
    if (const auto cell = day ? CellOf(*day) : nullptr) {
        cell->SetCompleted();
    }
}

} // namespace Corvel
