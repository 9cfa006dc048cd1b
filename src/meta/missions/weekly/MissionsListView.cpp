/*
 * Shows a day's missions in a fixed set of slots and plays their reveal, their claims and the
 * closing of the gaps. SetData fills the slots from the top and marks the rest in `_empty`;
 * PlayMissionClaim marks the slot it frees, and PlaySorting goes by those marks to slide the rows
 * up. Sorting moves only the rows' content and the marks, not the missions the slots hold, so
 * SetData has to follow it.
 */
#include "meta/missions/weekly/MissionsListView.h"

#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/weekly/MissionsListItemCursorView.h"
#include "meta/missions/weekly/MissionsListItemView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float RevealDelaySeconds = 0.5f;
// Shorter than the 0.3 s a row takes to grow, so each row is still growing when the next begins.
constexpr float RevealStaggerSeconds = 0.2f;
constexpr float SortStaggerSeconds = 0.15f;
constexpr float MoveSeconds = 0.23f;
constexpr float CompleteHoldSeconds = 0.8f;
/// While the claimed row's card flies to the prize.
constexpr float CursorFlightSeconds = 1.f;

constexpr float ScrollSeconds = 0.1f;
constexpr float SlotsPerScreen = 3.f;

} // namespace

void MissionsListView::OnEnable() {
    _scrollView->SetNormalizedPosition(VerticalAxis, 1.f);
}

// Index 0 gives 1, the top, and index 1 gives about 0.67. Index 3 gives 0, the bottom, and later
// ones are clamped to it.
void MissionsListView::GoToMission(int index) {
    const float target = std::clamp(1.f - static_cast<float>(index) / SlotsPerScreen, 0.f, 1.f);
    Tween::To(
        this, [this] { return _scrollView->NormalizedPosition().y; },
        [this](float value) { _scrollView->SetNormalizedPosition(VerticalAxis, value); }, target, ScrollSeconds);
}

void MissionsListView::SetData(const Handle<MissionDayModel>& day, const Handle<MissionsStateModel>& week,
                               bool animated) {
    const auto missions = day ? day->GetOrderedUnclaimedMissions() : std::vector<Ref<MissionInstanceModel>>{};
    const int count = day ? std::min(static_cast<int>(day->Missions.size()), MaxSlots) : 0;
    _empty.assign(_slots.size(), true);
    for (int index = 0; index < static_cast<int>(_slots.size()); ++index) {
        const auto& slot = _slots[static_cast<std::size_t>(index)];
        // With five missions of which three are unclaimed, slots 0 to 2 are filled, 3 and 4 stay
        // active but blank, and slot 5 is off. Once none is left all the slots go off, and the
        // all-done panel takes their place.
        slot->Owner().SetActive(index < count && !missions.empty());
        const bool filled = index < static_cast<int>(missions.size());
        slot->SetData(filled ? Handle<MissionInstanceModel>(missions[static_cast<std::size_t>(index)]) : nullptr, week,
                      index);
        _empty[static_cast<std::size_t>(index)] = !filled;
    }
    _allDone->SetActive(day && missions.empty());
    if (animated) {
        RevealAsync(static_cast<int>(missions.size()), LifetimeToken()).Forget();
    }
}

// Every row to come is made transparent before the first wait; otherwise the rows would stand in
// full view for half a second before they appear.
Task<> MissionsListView::RevealAsync(int count, CancellationToken token) {
    for (int index = 0; index < count; ++index) {
        _slots[static_cast<std::size_t>(index)]->Owner().Get<CanvasGroup>()->SetAlpha(0.f);
    }
    co_await Wait::UnscaledSeconds(RevealDelaySeconds, token);
    for (int index = 0; index < count; ++index) {
        const auto& slot = _slots[static_cast<std::size_t>(index)];
        Node& row = slot->Owner();
        const auto group = row.Get<CanvasGroup>();
        Tween::Fade(*group, 1.f, RevealStaggerSeconds).Unscaled().Link(row);
        row.SetLocalScale(0.1f);
        Tween::Scale(row, 1.f, 0.3f).Ease(Ease::OutBack).Unscaled().Link(row);
        MissionsListItemView::PlaySound("MissionAppearance");
        co_await Wait::UnscaledSeconds(RevealStaggerSeconds, token);
    }
}

// A mission that is in no slot ends this at once, and neither callback runs. Otherwise it takes
// about 1 s without a card to fly, and 2 s with one: a hold of 0.8, a collapse of 0.2 and a flight
// of 1.
Task<> MissionsListView::PlayMissionClaim(Handle<MissionInstanceModel> mission,
                                          std::function<void(const Handle<Node>&)> rewardCurrencyCallback,
                                          std::function<void()> updatePrizePanel) {
    const CancellationToken token = LifetimeToken();
    const auto slot = std::ranges::find_if(
        _slots, [&mission](const Handle<MissionsListItemView>& item) { return item->Mission() == mission; });
    if (slot == _slots.end()) {
        co_return;
    }
    const Handle<MissionsListItemView> item = *slot;
    item->OnClaimed();
    if (rewardCurrencyCallback) {
        rewardCurrencyCallback(item->Owner());
    }
    // Marks the slot as free for the next PlaySorting.
    _empty[static_cast<std::size_t>(slot - _slots.begin())] = true;
    co_await Wait::UnscaledSeconds(CompleteHoldSeconds, token);
    // Kept rather than awaited on the spot, so that the card can be sent off before the wait for
    // the collapse.
    Task<> collapse = item->Complete(token);
    // With no cursor or no target there is no flight, and the prize panel is updated as soon as
    // the row has gone.
    if (!_cursor || !_cursorTarget) {
        co_await std::move(collapse);
        if (updatePrizePanel) {
            updatePrizePanel();
        }
        co_return;
    }
    // The panel's update travels with the card as its arrival callback. It is moved from here, so
    // it can't be called further down.
    _cursor->Animate(*item->Content(), *_cursorTarget, {}, std::move(updatePrizePanel));
    co_await std::move(collapse);
    co_await Wait::UnscaledSeconds(CursorFlightSeconds, token);
}

void MissionsListView::SetCursor(Handle<MissionsListItemCursorView> cursor, Handle<RectTransform> target) {
    _cursor = std::move(cursor);
    _cursorTarget = std::move(target);
}

// Slots begin 0.15 s apart from the top: slot 0 at once, slot 2 after 0.3 s. The cancellation
// check at the end keeps a caller from carrying on as if the sort had run to its end.
Task<> MissionsListView::PlaySorting() {
    const CancellationToken token = LifetimeToken();
    std::vector<Task<>> sorts;
    for (int index = 0; index < static_cast<int>(_slots.size()); ++index) {
        sorts.push_back(Sort(static_cast<float>(index) * SortStaggerSeconds, index, token));
    }
    co_await Wait::All(sorts);
    token.ThrowIfCancelled();
}

// With slot 0 freed and slots 1 to 3 filled, row 1 moves into slot 0 and leaves slot 1 marked
// empty. The next Sort then finds slot 1 empty and pulls row 2 up, and so on down the list.
Task<> MissionsListView::Sort(float delay, int index, CancellationToken token) {
    co_await Wait::UnscaledSeconds(delay, token);
    const auto at = static_cast<std::size_t>(index);
    // Read after the delay and not before, because the Sort of a slot above may have emptied this
    // one in the meantime.
    if (at >= _slots.size() || !_empty[at] || !_slots[at]->Owner().ActiveSelf()) {
        co_return;
    }
    for (std::size_t next = at + 1; next < _slots.size(); ++next) {
        if (_empty[next] || !_slots[next]->Owner().ActiveSelf()) {
            continue;
        }
        // The row below slides up into the freed slot; the refresh after the sort fills the slots in their new order.
        _empty[next] = true;
        _empty[at] = false;
        Node& row = *_slots[next]->Content();
        // One slot is 210 + 22 = 232; a row that passes over two freed slots rises 464.
        const float rise = static_cast<float>(next - at) * (MissionsListItemView::Height + Gap);
        // The row swells until 0.2 s, moves from 0.1 to 0.33 s and settles by 0.6 s, which is the
        // wait below.
        Tween::Scale(row, 1.05f, 0.2f).Ease(Ease::InBack).Link(row);
        Tween::Scale(row, 1.f, 0.2f).Ease(Ease::OutBack).Delay(0.4f).Link(row);
        Tween::MoveY(row, row.LocalPosition().y + rise, MoveSeconds).Ease(Ease::OutCubic).Delay(0.1f).Link(row);
        MissionsListItemView::PlaySound("MissionMove");
        co_await Wait::UnscaledSeconds(0.6f, token);
        break;
    }
}

} // namespace Corvel
