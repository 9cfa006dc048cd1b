/*
 * Builds the node tree of the leaderboard screen and stores the parts that the view later changes
 * in its handles. Texts that depend on the player stay empty here, since ShowStanding writes them
 * on opening.
 */
#include "meta/world/league/WorldLeagueLeaderboardScreenView.h"

#include "engine/scene/Template.h"
#include "meta/world/league/GenericLeaderboardView.h"
#include "meta/world/league/PodiumUI.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// The podium's characters stand just over the screen's canvas.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;

} // namespace

Ref<WorldLeagueLeaderboardScreenView> WorldLeagueLeaderboardScreenView::Build(Node& parent) {
    Draft root(parent, "WorldLeagueLeaderboard");
    auto& view = root->Add<WorldLeagueLeaderboardScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);

    // The board and its back arrow keep to a phone's width in the middle of a wider window.
    const auto page = Page(content);
    view._closeButton = BackButton(page).At(Anchor::TopLeft, Theme::Margin, 60.f);
    Ribbon(content, "WorldLeague/Leaderboard").Size(680.f, 140.f).At(Anchor::Top, 0.f, 60.f);
    const auto standing = Row(content, 24.f).At(Anchor::Top, 0.f, 230.f).Height(80.f);
    // The pills keep fixed widths, so the row does not shift when the numbers arrive.
    view._crowns = Pill(standing, "crown", {}).Width(260.f).label;
    view._rank = Pill(standing, "trophy", {}).Width(300.f).label;

    // The ribbon takes 60 to 200 from the top and the standing row 230 to 310, so a panel that
    // starts at 340 clears both.
    const auto panel =
        Card(page, Tones::Paper).Named("Panel").Fill({.left = 36.f, .bottom = 60.f, .right = 36.f, .top = 340.f});
    const auto column = Column(panel, 12.f).Fill(Insets::All(24.f));
    view._podiumUIs = PodiumUI::BuildRow(column, CharacterOrder, 420.f);
    const auto board = GenericLeaderboardView::Build(column);
    // The podium row has a fixed 420; the list takes what is left of the column.
    Place(board->Owner()).Grow();
    view._leaderboardView = board;
    board->SetTitleVisible(false);
    // Waking comes last because OnEnable subscribes to the close button and the list, which must
    // be set by then.
    return root.Wake(view);
}

} // namespace Corvel
