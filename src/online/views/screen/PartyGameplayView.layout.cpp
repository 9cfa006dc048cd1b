#include "online/views/screen/PartyGameplayView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/views/screen/CountdownView.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/InGameNotificationsController.h"
#include "online/views/screen/MatchTimerView.h"
#include "online/views/screen/TeamBarsView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel::Online {

using namespace Kit;

namespace {

constexpr int RankingRows = 6;
constexpr float RowGap = 12.f;
constexpr float TopMargin = 48.f;

/// A team's bar: its emblem, its share toward the win and its crown.
Handle<TeamBar> BuildTeamBar(Node& parent, std::string name) {
    const auto root = Kit::Group(parent, std::move(name)).Size(268.f, 90.f);
    const auto content = Kit::Group(root, "Content").Fill();
    const auto glow = Glow(content, Theme::Gold, 200.f).Named("Glow").On(Anchor::Left, 40.f);
    const auto bar = Bar(content, Tones::Neutral, Ground::Color, 56.f)
                         .Named("Bar")
                         .Fill({.left = 60.f, .bottom = 17.f, .top = 17.f});
    const auto emblem = Icon(content, "team-blue", 90.f).On(Anchor::Left, 40.f);
    const auto crown = Icon(content, "crown", 48.f).On(Anchor::TopLeft, 40.f, 4.f);
    const auto percent = Title(bar, {}, 40.f).Named("Percent").Fill();
    return root.Add<TeamBar>(TeamBar::Parts{.Content = content.GetNode(),
                                            .Fill = bar.fill,
                                            .Crown = crown.GetNode(),
                                            .Glow = glow.GetNode(),
                                            .Emblem = emblem,
                                            .Percent = Handle<Label>(*percent)});
}

void BuildTeamBattle(Node& gui) {
    const auto bars = Row(gui, 24.f).Named("TeamBars").Size(560.f, 90.f).At(Anchor::Top, 0.f, TopMargin + 110.f);
    std::vector<Handle<TeamBar>> teamBars{BuildTeamBar(bars, "Team0"), BuildTeamBar(bars, "Team1")};
    bars.Add<TeamBarsView>(std::move(teamBars));

    const auto banner = Kit::Group(gui, "TeamWin").Size(700.f, 700.f).On(Anchor::Center, 0.f, 200.f);
    const auto content = Kit::Group(banner, "Content").Fill();
    const auto badge = Icon(content, "team-blue", 320.f).On(Anchor::Center, 0.f, 120.f);
    const auto top = Title(content, {}, 110.f).Named("Top").Size(700.f, 140.f).On(Anchor::Center, 0.f, -110.f);
    const auto bottom = Title(content, {}, 60.f).Named("Bottom").Size(700.f, 90.f).On(Anchor::Center, 0.f, -220.f);
    content.GetNode().SetActive(false);
    banner.Add<TeamWinBannerView>(TeamWinBannerView::Parts{.Content = content.GetNode(),
                                                           .Badge = badge,
                                                           .TopTitle = Handle<Label>(*top),
                                                           .BottomTitle = Handle<Label>(*bottom)});
}

} // namespace

Ref<PartyGameplayView> PartyGameplayView::Build(Node& parent) {
    Draft root(parent, "PartyGameplay");
    auto& view = root->Add<PartyGameplayView>();
    // The stick lies under this screen, and must answer from the first frame.
    view.SetBlocksRaycastDuringTransition(false);
    const auto gui = FadeGroup(view.CreateContent(UITransitions::Fade()), "Gui");
    gui->SetBlocksRaycasts(false);

    const auto overlay = FadeGroup(gui, "GameEnd").Fill();
    Dimmer(overlay).Fill();
    view._gameEndOverlay = overlay;

    const auto clock = Kit::Group(gui, "Clock").Size(220.f, 84.f).At(Anchor::Top, 0.f, TopMargin);
    const auto face = Box(clock, Theme::Glass, RoundedBox::Round).Named("Face").Fill();
    const auto time = Title(face, {}, 56.f).Named("Time").Fill();
    view._matchTimerView = clock.Add<MatchTimerView>(Handle<Label>(*time), Handle<Node>(face.GetNode()));

    const auto countdown = Title(gui, {}, 260.f).Named("Countdown").Size(400.f, 320.f).On(Anchor::Center, 0.f, 480.f);
    view._countdownView = countdown.Add<CountdownView>(Handle<Label>(*countdown));

    const auto ranking = Column(gui, RowGap)
                             .Named("Ranking")
                             .Size(300.f, RankingRows * 84.f)
                             .At(Anchor::TopRight, 24.f, TopMargin + 110.f)
                             .Align(Anchor::Top);
    std::vector<Handle<MultiplayerLeaderboardRow>> rows;
    for (int index = 0; index < RankingRows; ++index) {
        rows.emplace_back(MultiplayerLeaderboardRow::Build(ranking));
    }
    view._leaderboard = ranking.Add<InGameLeaderboard>(std::move(rows));
    view._leaderboardPlace = ranking.GetNode();

    const auto close = CloseButton(gui);
    Place(close).At(Anchor::TopLeft, 36.f, TopMargin);
    view._closeButton = close.GetNode().Get<UIButtonView>();
    gui.Add<StatsTracker>();
    BuildTeamBattle(gui);

    const auto kills = Kit::Group(gui, "Kills").Size(200.f, 76.f).At(Anchor::TopLeft, 36.f, TopMargin + 140.f);
    const auto killsFace = Pill(kills, "skull", Literal("0"), 76.f).Named("Face").Fill();
    killsFace.GetNode().SetActive(false);
    kills.Add<KillCounter>(Handle<Label>(*killsFace.label), Handle<Node>(killsFace.GetNode()));

    const auto notices = FadeGroup(gui, "Notices").Fill();
    notices->SetBlocksRaycasts(false);
    const auto banner = Panel(notices).Named("KilledBy").Size(560.f, 150.f).On(Anchor::Center, 0.f, 330.f);
    const auto killerPlace = Kit::Group(banner, "Killer").Size(112.f).At(Anchor::Left, 24.f);
    const Handle<PlayerAvatar> killer = PlayerAvatar::Build(killerPlace, 112.f);
    const auto killerLabel = Title(banner, {}, 44.f).Named("Caught").Fill({.left = 150.f, .right = 24.f});
    const auto reviveIn = Title(notices, "Multiplayer/pa_revive_in", 52.f)
                              .Named("ReviveIn")
                              .Size(400.f, 80.f)
                              .On(Anchor::Center, 0.f, -160.f);
    const auto digits = Title(notices, {}, 200.f).Named("Respawn").Size(400.f, 240.f).On(Anchor::Center, 0.f, -320.f);
    gui.Add<InGameNotificationsController>(InGameNotificationsController::Parts{
        .Overlay = notices,
        .KilledBy = banner.GetNode(),
        .KillerAvatar = killer,
        .KillerLabel = Handle<Label>(*killerLabel),
        .ReviveIn = Handle<Label>(*reviveIn),
        .Countdown = Handle<Label>(*digits),
    });
    return root.Wake(view);
}

} // namespace Corvel::Online
