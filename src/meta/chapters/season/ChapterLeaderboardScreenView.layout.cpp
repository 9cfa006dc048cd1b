#include "meta/chapters/season/ChapterLeaderboardScreenView.h"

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

Ref<GenericLeaderboardEntry> ChaptersLeaderboardEntry::BuildEntry(Node& parent) {
    Draft root(parent, "Entry");
    auto& entry = root->Add<ChaptersLeaderboardEntry>();
    Node& row = entry.BuildRow();
    // Behind the score, which is the row's last part.
    const auto score = Box(row, ScoreBkgDefault, 30.f).Dock(Anchor::Right, 200.f, 14.f, 4.f).Named("ScoreBackground");
    score.GetNode().SetSiblingIndex(0);
    entry._scoreBackground = score;
    return root.Wake(entry);
}

Ref<ChapterLeaderboardScreenView> ChapterLeaderboardScreenView::Build(Node& parent) {
    Draft root(parent, "ChapterLeaderboard");
    auto& view = root->Add<ChapterLeaderboardScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);

    // The board and the buttons in its corners keep to a phone's width in the middle of a wider window.
    const auto page = Page(content);
    view._closeButton = BackButton(page).At(Anchor::TopLeft, Theme::Margin, 60.f);
    view._infosButton = IconButton(page, "Infos", "question").At(Anchor::TopRight, Theme::Margin, 60.f);
    Ribbon(content, "Chapters/leaderboard_title").Size(640.f, 140.f).At(Anchor::Top, 0.f, 60.f);

    const auto panel =
        Card(page, Tones::Paper).Named("Panel").Fill({.left = 36.f, .bottom = 60.f, .right = 36.f, .top = 240.f});
    const auto column = Column(panel, 12.f).Fill(Insets::All(24.f));
    view._podiumUIs = PodiumUI::BuildRow(column, CharacterOrder, 420.f);
    const auto board = GenericLeaderboardView::Build(column, &ChaptersLeaderboardEntry::BuildEntry);
    Place(board->Owner()).Grow();
    view._leaderboardView = board;
    board->SetTitleVisible(false);
    return root.Wake(view);
}

} // namespace Corvel
