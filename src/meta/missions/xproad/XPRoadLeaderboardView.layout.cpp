/*
 * Builds the board, its list rows and the larger cards for the first places. Rows and cards share
 * one component and one BuildContent, which fills a different set of handles for each; SetData
 * copes with those left null or empty. The board's panel is built first, then its title is looked
 * up and the cards are slotted in above the list.
 */
#include "meta/missions/xproad/XPRoadLeaderboardView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int TopPlayerCount = 3;
constexpr float TopPlayerHeight = 250.f;
// In order of place, because SetData lights the image whose index is the position minus 1.
constexpr std::array<const char*, 3> Medals{"medal-gold", "medal-silver", "medal-bronze"};

// The trigger set by SetData swells the row to 1.08 within 0.15 seconds and lets it settle by 0.4,
// then returns to rest. The track finds its node by name, so it must match the Content group made
// in BuildContent.
AnimatorController RowStates() {
    return {.states = {
                {.name = "Rest"},
                {.name = "Animate",
                 .when = {When::Trigger(XPRoadLeaderboardItemView::AnimateTrigger)},
                 .next = "Rest",
                 .clip = {.tracks = {Animate::Scale("Content", {{0.f, 1.f}, {0.15f, 1.08f}, {0.4f, 1.f}})}}},
            }};
}

} // namespace

Ref<XPRoadLeaderboardItemView> XPRoadLeaderboardItemView::Build(Node& parent) {
    Draft root(parent, "XPEntry");
    auto& item = root->Add<XPRoadLeaderboardItemView>();
    Place(root).Height(Height);
    item.BuildContent(/*isTopPlayer=*/false);
    return root.Wake(item);
}

Ref<XPRoadLeaderboardItemView> XPRoadLeaderboardItemView::BuildTopPlayer(Node& parent) {
    Draft root(parent, "TopPlayer");
    auto& item = root->Add<XPRoadLeaderboardItemView>();
    Place(root).Grow().Tall();
    item.BuildContent(/*isTopPlayer=*/true);
    return root.Wake(item);
}

void XPRoadLeaderboardItemView::BuildContent(bool isTopPlayer) {
    _isTopPlayer = isTopPlayer;
    _animator = Owner().Add<Animator>(RowStates());
    const auto content = Group(Owner(), "Content").Fill();
    const auto card = Card(content).Fill();
    // The initialiser follows the field order of TintedImage: the player's colour first, then the
    // colour for others.
    _tintedImages.push_back({Box(card, Colors::White, Theme::Corner).Fill(Insets::All(6.f)),
                             Tones::Reward.face.WithAlpha(0.45f), Colors::White});

    if (isTopPlayer) {
        const auto column = Column(card, 4.f).Fill(Insets::All(14.f));
        const auto place = Group(column, "Place").Height(64.f).Wide();
        // The medals lie on top of each other in one spot, and SetData leaves at most one of them
        // visible.
        for (const char* medal : Medals) {
            _topPositionImages.push_back(Icon(place, medal, 64.f).On(Anchor::Center));
        }
        _playerPicture = Icon(column, {}, 84.f);
        _playerName = Text(column, {}, Theme::SmallText).Height(46.f).Wide();
        // Names are shown as typed, so that markup inside one is not interpreted; the XP label
        // keeps rich text for its sprite tag.
        _playerName->SetRichText(false);
        _xpText = Text(column, {}, Theme::SmallText).Height(46.f).Wide();
        // A card ends here, without a number label, rank badge or stars.
        return;
    }

    // The name takes what the others leave: they are kept tight so that a ten-letter name reads at full size.
    const auto row = Row(card, 12.f).Fill({.left = 20.f, .right = 24.f}).Align(Anchor::Left);
    const auto place = Group(row, "Place").Size(90.f);
    for (const char* medal : Medals) {
        _topPositionImages.push_back(Icon(place, medal, 84.f).On(Anchor::Center));
    }
    // Shares its spot with the medals, which is why SetData blanks the number for places 1 to 3.
    _positionText = Text(place, {}, 48.f).Fill();
    _playerPicture = Icon(row, {}, 92.f);
    _playerName = Text(row).Align(Anchor::Left).Grow();
    _playerName->SetRichText(false);
    _playerName->SetAlignsWithInterface(true);
    const auto rank = Group(row, "Rank").Size(84.f);
    _rankImage = Icon(rank, {}, 76.f).On(Anchor::Center, 0.f, 8.f);
    const auto stars = Row(rank, -4.f).On(Anchor::Bottom, 0.f, 4.f).Height(34.f);
    for (int i = 0; i < 3; ++i) {
        _starImages.push_back(Icon(stars, "star", 34.f));
    }
    _xpText = Text(row).Align(Anchor::Right).Width(190.f);
}

Ref<XPRoadLeaderboardView> XPRoadLeaderboardView::Build(Node& parent) {
    Draft root(parent, "XPLeaderboard");
    auto& view = root->Add<XPRoadLeaderboardView>();
    Place(root).Fill();
    // Must come first, as the lines below rely on the list scroller and on the panel around it.
    view.BuildPanel("XPLeaderboardTitle", XPRoadLeaderboardItemView::Height);
    Node& panel = *view._listScroller->Owner().Parent();
    // Looked up before the cards are added, since they bring labels of their own into the same
    // panel.
    view._title = panel.GetInChildren<Label>(Search::IncludeInactive);
    const auto podium = Row(panel, 16.f).Named("TopPlayers").Height(TopPlayerHeight);
    // Taking the list's sibling index puts the cards directly before the list.
    podium->Owner().SetSiblingIndex(view._listScroller->Owner().SiblingIndex());
    for (int i = 0; i < TopPlayerCount; ++i) {
        // Built in order of place: GenerateLeaderboard fills card k with row k.
        view._topPlayerItemViews.push_back(XPRoadLeaderboardItemView::BuildTopPlayer(podium));
    }
    return root.Wake(view);
}

} // namespace Corvel
