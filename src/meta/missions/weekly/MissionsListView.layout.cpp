/*
 * Builds the scrolling list with all its rows made once, for SetData to fill and blank, and the
 * all-done panel after them in the same column.
 */
#include "meta/missions/weekly/MissionsListView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Template.h"
#include "meta/missions/weekly/MissionsListItemView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<MissionsListView> MissionsListView::Build(Node& parent) {
    auto scroll = ScrollColumn(parent, Gap, Insets{0.f, 24.f, 0.f, 0.f}).Named("Missions").Wide().Grow();
    auto& view = scroll.Add<MissionsListView>();
    view._scrollView = scroll->Owner().Get<ScrollView>();
    for (int index = 0; index < MaxSlots; ++index) {
        const auto item = MissionsListItemView::Build(scroll.content, "Slot" + std::to_string(index));
        // RevealAsync takes this group from the slot and uses it unchecked, so each slot must have
        // one.
        item->Owner().Add<CanvasGroup>();
        item->ReplacePressed.Subscribe(&view, &MissionsListView::OnReplacePressed);
        // Added from the top down, so a row's place in `_slots` is also the index SetData gives
        // it.
        view._slots.push_back(item);
    }
    const auto done = Column(scroll.content, 20.f).Named("AllDone").Height(420.f).Wide().Align(Anchor::Center);
    Icon(done, "trophy", 200.f);
    Title(done, "Missions/AllDone", 60.f);
    view._allDone = done.GetNode();
    return view;
}

} // namespace Corvel
