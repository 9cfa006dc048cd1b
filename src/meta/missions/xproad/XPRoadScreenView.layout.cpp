#include "meta/missions/xproad/XPRoadScreenView.h"

#include "engine/scene/Template.h"
#include "meta/missions/xproad/XPRoadLeaderboardView.h"
#include "meta/missions/xproad/XPRoadProgressView.h"
#include "meta/missions/xproad/XPRoadRankUpScreen.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float TopBarHeight = 250.f;

} // namespace

Ref<XPRoadScreenView> XPRoadScreenView::Build(Node& parent) {
    Draft root(parent, "XPRoad");
    auto& view = root->Add<XPRoadScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);

    // The road, its arrows and the buttons in its corners keep to a phone's width in the middle of a wider window.
    const auto page = Page(content);
    const auto body = Group(page, "Body").Fill({.top = TopBarHeight});
    const auto progress = XPRoadProgressView::Build(body);
    view._progressView = progress;

    view._closeButton = BackButton(page).At(Anchor::TopLeft, Theme::Margin, 70.f);
    Ribbon(content, "XPRoadTitle").Size(620.f, 140.f).At(Anchor::Top, 0.f, 60.f);
    view._leaderboardButton =
        IconButton(page, "Leaderboard", "trophy", Tones::Mint).At(Anchor::TopRight, Theme::Margin, 70.f);
    view._upButton = IconButton(page, "FocusUp", "arrow-up", Tones::Neutral)
                         .At(Anchor::TopRight, Theme::Margin, TopBarHeight + 30.f);
    view._downButton =
        IconButton(page, "FocusDown", "arrow-down", Tones::Neutral).At(Anchor::BottomRight, Theme::Margin, 60.f);

    // Under the rank-up screen, which takes the touches that the blocker keeps from the road.
    view._blockerRoot = Group(content, "Blocker").Fill();
    view._rankUpScreen = XPRoadRankUpScreen::Build(content, progress);
    view._leaderboard = XPRoadLeaderboardView::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
