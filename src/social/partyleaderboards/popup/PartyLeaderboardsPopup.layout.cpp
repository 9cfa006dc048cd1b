#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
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
constexpr float PanelInset = 28.f;
/// Under the board, for the words that decline: the panel's last row.
constexpr float DeclineRowHeight = 120.f;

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
        Card(content, Tones::Paper).Named("Panel").Fill({.left = 36.f, .bottom = 240.f, .right = 36.f, .top = 240.f});
    view.SetPopupPanel(panel);
    view._leaderboardsTitle = Ribbon(panel, "Multiplayer/pa_lb_title").At(Anchor::Top, 0.f, -56.f).Size(700.f, 120.f);
    // The words are the panel's last row, in ink: under it, they fell on home's Play and on its bar of tabs.
    const Handle<Node> words = view._noThanksView->Owner().Find("Decline");
    words->SetParent(panel.GetNode(), /*keepWorldPose=*/false);
    Place(*words).At(Anchor::Bottom, 0.f, PanelInset / 2.f);
    view._noThanksView->LabelText().SetColor(Theme::SoftInk);

    const auto inner = Group(panel, "Inner").Fill(Insets{PanelInset, PanelInset + DeclineRowHeight, PanelInset, 80.f});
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
