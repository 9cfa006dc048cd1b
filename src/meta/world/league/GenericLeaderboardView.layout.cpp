/*
 * Builds the board's nodes from top to bottom: title, tabs, list with its message, and the
 * player's own row. Each handle that the view's methods use is filled here, before Wake.
 */
#include "meta/world/league/GenericLeaderboardView.h"

#include "engine/scene/Template.h"
#include "ui/components/tabs/TabBarView.h"
#include "ui/kit/Kit.h"
#include "ui/leaderboard/GenericLeaderboardEntry.h"

namespace Corvel {

using namespace Kit;

namespace {

Ref<GenericLeaderboardEntry> PlainRow(Node& parent) {
    return GenericLeaderboardEntry::Build(parent);
}

} // namespace

Ref<GenericLeaderboardView> GenericLeaderboardView::Build(Node& parent, RowBuilder buildRow) {
    Draft root(parent, "Leaderboard");
    auto& view = root->Add<GenericLeaderboardView>();
    // Set before the own row is built below, which calls it. It is never null from here on, so the
    // list can use it without a check.
    view._buildRow = buildRow ? buildRow : &PlainRow;
    const auto column = Column(*root, 16.f).Fill();

    view._title = Title(column, "Leaderboards/Title").Named("LeaderboardTitle").Height(90.f);
    const auto tabs = Tabs(column).Height(110.f);
    auto& bar = tabs.Add<TabBarView>();
    // The order has to match LeaderboardTab, whose values index both the tab bar and _tabLabels.
    for (const char* term : {"Leaderboards/Friends", "Leaderboards/Country", "Leaderboards/World"}) {
        // sizeof counts the closing zero, so the pointer moves on by 13 characters and the tab is
        // named Friends, Country or World.
        const auto tab = Tab(tabs, term + sizeof("Leaderboards/") - 1, term);
        // The country's tab names the player's country, "Америка Құрама Штаттары" in Kazakh: it takes a second line
        // rather than shrink past what reads.
        tab.label->SetWrapping(true);
        tab.label->SetWrapsBelow(Theme::LeastText);
        tab.label->SetBalancedLines(true);
        bar.AddTab(*tab, {});
        view._tabLabels.emplace_back(tab.label);
    }
    view._tabs = bar;

    const auto board = Group(column, "Board").Grow();
    view._list = List(board, 10.f, Insets::All(8.f)).Fill();
    view._list->SetSource(view, view);
    // Shares the board's space with the list, so a message stands where the rows would be.
    view._message = Paragraph(board, {}).Named("Message").Fill(40.f).Hidden();

    const auto ownRow = Group(column, "OwnRow").Height(GenericLeaderboardEntry::Height);
    view._ownRowHolder = ownRow;
    view._ownRow = view._buildRow(ownRow);
    return root.Wake(view);
}

} // namespace Corvel
