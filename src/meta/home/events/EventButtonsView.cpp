/*
 * Keeps the event buttons in two columns, offers on the right and the others on the left, but in
 * one shared list. Sorting orders that list by end date and then carries the order over to the
 * columns. The shake acts on every third call and picks at random among active buttons that have
 * not had a turn in this round.
 */
#include "meta/home/events/EventButtonsView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Random.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/home/widgets/SlideSideways.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

namespace {

constexpr int AnimationInterval = 3;

RectTransform& BuildColumn(Node& parent, Anchor corner, float x) {
    return Column(parent).Size(180.f, 0.f).Align(Anchor::Top).On(corner, x, EventButtonsView::BasicOffsetY).GetRect();
}

} // namespace

Ref<EventButtonsView> EventButtonsView::Build(Node& parent) {
    auto& view = Group(parent, "Buttons").Add<EventButtonsView>();
    view._leftColumn = BuildColumn(view.Owner(), Anchor::TopLeft, BasicOffsetX);
    view._rightColumn = BuildColumn(view.Owner(), Anchor::TopRight, -BasicOffsetX);
    for (const EventId id : {EventId::TeamBattle, EventId::KillToWin, EventId::CollectToWinSummer,
                             EventId::DynamicSpecialOffer, EventId::CharacterOutfits}) {
        const bool isOffer = EventButtonView::IsOffer(id);
        const auto button = EventButtonView::Build((isOffer ? view._rightColumn : view._leftColumn)->Owner(), id);
        // Offers stay in both progression modes; the other buttons show in World mode alone.
        button->IsHiddenInChapters = !isOffer;
        view._buttons.emplace_back(button);
    }
    return view;
}

void EventButtonsView::SetHorizontalOffset(float offset, bool animated) const {
    SlideSideways(*_leftColumn, BasicOffsetX - offset, animated);
    SlideSideways(*_rightColumn, offset - BasicOffsetX, animated);
}

void EventButtonsView::SortByEndDate() {
    // Emptied handles go first, because the sort reads a date from each button left.
    std::erase_if(_buttons, [](const auto& button) { return !button; });
    std::ranges::stable_sort(_buttons, {}, [](const auto& button) { return button->GetEndDate(); });
    for (const auto& button : _buttons) {
        // Moving each button to the end in turn leaves both columns in list order, the earliest
        // date first. Equal dates keep their order, so buttons do not swap places between sorts.
        button->Owner().SetAsLastSibling();
    }
}

void EventButtonsView::TryAnimateRandomActiveButton() {
    if (++_lastAnimation < AnimationInterval) {
        return;
    }
    _lastAnimation = 0;
    std::vector<Handle<EventButtonView>> waiting = _buttons;
    std::erase_if(waiting, [this](const auto& button) {
        return !button || !button->Owner().ActiveSelf() || std::ranges::count(_lastAnimated, button) > 0;
    });
    // Nobody is left in this round, or none is active. This turn passes without a shake, and a new
    // round can start three calls later.
    if (waiting.empty()) {
        _lastAnimated.clear();
        return;
    }
    const auto chosen = waiting[Random::Cosmetic().Range(0, static_cast<int>(waiting.size()))];
    // A button that is not claimable stays still here but uses up its turn all the same.
    chosen->Animate();
    _lastAnimated.push_back(chosen);
}

} // namespace Corvel
