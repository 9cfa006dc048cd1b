#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "meta/world/league/GenericLeaderboardView.h"
#include "meta/world/league/PodiumUI.h"
#include "social/partyleaderboards/popup/ClaimRewardOverlay.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsRow.h"
#include "social/partyleaderboards/popup/TrophyMilestonesProgressBar.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/NoThanksView.h"

namespace Corvel {

using namespace Kit;

namespace {

/// The podium's characters stand just over the canvas, under the claim overlay and the header.
constexpr int CharacterOrder = UISortingOrder::Popups + 1;
constexpr float PodiumHeight = 420.f;
constexpr float BarHeight = 120.f;

Ref<GenericLeaderboardEntry> PartyRow(Node& parent) {
    return PartyLeaderboardsRow::Build(parent);
}

} // namespace

Ref<PartyLeaderboardsPopup> PartyLeaderboardsPopup::Build(Node& parent) {
    Draft root(parent, "PartyLeaderboards");
    auto& view = root->Add<PartyLeaderboardsPopup>();
    Node& content = view.CreateContent(UITransitions::Popup());
    Dimmer(content);
    view._noThanksView = NoThanksView::Build(content);
    view._noThanksView->DelaySeconds = 0.f;
    PressOnEscape(*view._noThanksView->Owner().Find("Decline"));

    const auto panel =
        Card(content, Tones::Paper).Named("Panel").Fill({.left = 36.f, .bottom = 330.f, .right = 36.f, .top = 240.f});
    view.SetPopupPanel(panel);
    view._leaderboardsTitle = Ribbon(panel, "Multiplayer/pa_lb_title").At(Anchor::Top, 0.f, -56.f).Size(700.f, 120.f);

    const auto inner = Group(panel, "Inner").Fill(Insets{28.f, 28.f, 28.f, 80.f});
    const auto bar = TrophyMilestonesProgressBar::Build(inner);
    Place(bar->Owner()).Dock(Anchor::Top, BarHeight);
    view._milestonesProgressBar = bar;

    const auto body = Group(inner, "Body").Fill();
    view._leaderboardViewTransform = body;
    const auto column = Column(body, 12.f).Fill();
    const auto podium = Row(column, 8.f).Named("Podium").Height(PodiumHeight);
    // Second, first and third from the left; the slots are kept in order of place.
    for (const int place : {2, 1, 3}) {
        const auto slot = PodiumUI::Build(podium, place, CharacterOrder);
        Place(slot->Owner()).Grow().Tall();
        view._podiumUIs.at(static_cast<std::size_t>(place - 1)) = slot;
    }
    const auto board = GenericLeaderboardView::Build(column, &PartyRow);
    Place(board->Owner()).Grow();
    view._leaderboardView = board;
    view._tabCountryLabel = board->TabLabel(LeaderboardTab::Country);

    view._claimRewardOverlay = ClaimRewardOverlay::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
