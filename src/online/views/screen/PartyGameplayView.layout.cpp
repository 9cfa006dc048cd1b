/*
 * Builds the node tree of the party match screen and hands the controllers the handles they work
 * on. Later siblings are drawn over earlier ones, so the order of creation is also the layering,
 * and the minimap and countdown are made before the parts that share them. Free-for-all and team
 * battle get separate roots, which the mode controller receives, while the clock, intros, kill
 * count and notices lie outside both. Several parts start hidden, with their component on a node
 * above the hidden one. The view is woken last, once its handles are set.
 */
#include "online/views/screen/PartyGameplayView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "meta/levelend/Celebration.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/views/common/TeamColors.h"
#include "online/views/screen/CountdownView.h"
#include "online/views/screen/DeadPlayerTrackerView.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/InGameNotificationsController.h"
#include "online/views/screen/MatchIntroView.h"
#include "online/views/screen/MatchTimerView.h"
#include "online/views/screen/PartyHudModeController.h"
#include "online/views/screen/TeamBadge3DIconView.h"
#include "online/views/screen/TeamBarsView.h"
#include "online/views/teams/TeamReviveViews.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Bursts.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/transitions/UITransition.h"

namespace Corvel::Online {

using namespace Kit;

namespace {

constexpr int RankingRows = 6;
constexpr float RowGap = 12.f;
// Shared by the clock, the cross and what hangs below them, so a change shifts the top parts
// together.
constexpr float TopMargin = 48.f;

/// Stars thrown out from under the killed-by banner. Its owner tints them with the killer's team.
ParticleEffect KilledBurst() {
    ParticleEffect burst = Burst({.sprite = "particles/star",
                                  .count = 18,
                                  .lifetime = {0.6f, 1.f},
                                  .speed = {350.f, 800.f},
                                  .size = {28.f, 56.f},
                                  .drag = 3.f});
    burst.duration = 0.3f;
    burst.sizeOverLife = OverLife::Pop();
    return burst;
}

/// A team's bar: its emblem, its share toward the win and its crown.
Handle<TeamBar> BuildTeamBar(Node& parent, std::string name) {
    const auto root = Kit::Group(parent, std::move(name)).Size(268.f, 90.f);
    const auto content = Kit::Group(root, "Content").Fill();
    const auto glow = Glow(content, Theme::Gold, 200.f).Named("Glow").On(Anchor::Left, 40.f);
    // The insets leave 90 - 17 - 17 = 56 of height, the bar's own, and 268 - 60 = 208 of width,
    // the first 60 being kept for the emblem.
    const auto bar = Bar(content, Tones::Neutral, Ground::Color, 56.f)
                         .Named("Bar")
                         .Fill({.left = 60.f, .bottom = 17.f, .top = 17.f});
    const auto emblem = Icon(content, "team-blue", 90.f).On(Anchor::Left, 40.f);
    const auto crown = Icon(content, "crown", 48.f).On(Anchor::TopLeft, 40.f, 4.f);
    const auto percent = Title(bar, {}, 40.f).Named("Percent").Fill();
    // Under the top edge, where the tags of the players near it pass.
    root.Add<NameTagClearance>();
    return root.Add<TeamBar>(TeamBar::Parts{.Content = content.GetNode(),
                                            .Fill = bar.fill,
                                            .Crown = crown.GetNode(),
                                            .Glow = glow.GetNode(),
                                            .Emblem = emblem,
                                            .Percent = Handle<Label>(*percent)});
}

/// The winners' emblem of the end banner, between two fans of rays, over a glow and a spray of its team's paint.
Handle<TeamBadge3DIconView> BuildTeamBadge(Node& parent) {
    constexpr float Size = 320.f;
    const auto root = Kit::Group(parent, "Badge").Size(Size).On(Anchor::Center, 0.f, 120.f);
    const auto content = Kit::Group(root, "Content").Fill();
    const auto glow = Glow(content, Theme::Gold, Size * 2.2f).Named("Glow").On(Anchor::Center);
    const auto rays = Icon(content, "particles/rays", Size * 2.f).Named("Rays").On(Anchor::Center).Tint(Theme::Gold);
    const auto rays2 =
        Icon(content, "particles/rays", Size * 1.6f).Named("Rays2").On(Anchor::Center).Tint(Colors::White);
    const Handle<ParticleImage> paint =
        ParticleImage::Build(content.GetNode(), "Paint",
                             Burst({.sprite = "particles/drop", .count = 30, .radius = 140.f, .size = {30.f, 60.f}}));
    // Replaces the single throw with a steady stream: 24 drops a second, looping. The other
    // settings of the burst, such as its radius and sizes, stay.
    paint->Effect().bursts.clear();
    paint->Effect().rateOverTime = 24.f;
    paint->Effect().loop = true;
    const Handle<ParticleImage> impact = ParticleImage::Build(
        content.GetNode(), "Impact", Burst({.sprite = "particles/splat", .count = 18, .radius = 100.f}));
    // Only the emblem lies in this group, so turning it leaves the glow, rays and particles still.
    const auto spin = Kit::Group(content, "Spin").Fill();
    const auto emblem = Icon(spin, "teams/blue", Size).Named("Emblem").On(Anchor::Center);
    // The game's own team look; the match installs the same one.
    const Ref<TeamBattleTheme> look = TeamBattleTheme::CreateDefault();
    // Both lookups are dereferenced at once, so the default theme has to hold teams 0 and 1.
    // `look` must outlive the two references, which are read below.
    const TeamTheme& blue = *look->TryGetTeam(0);
    const TeamTheme& red = *look->TryGetTeam(1);
    return root.Add<TeamBadge3DIconView>(TeamBadge3DIconView::Parts{
        .Content = content.GetNode(),
        .SpinRoot = spin.GetNode(),
        .TeamImage = emblem,
        .GlowImage = glow,
        .RaysImage = rays,
        .RaysImage2 = rays2,
        .Particles = paint,
        .Impact = impact,
        .Blue = {.TeamSprite = "teams/blue", .GlowColor = blue.WinGlow, .PaintParticlesColor = blue.Base},
        .Red = {.TeamSprite = "teams/red", .GlowColor = red.WinGlow, .PaintParticlesColor = red.Base},
    });
}

/// The team bars, the waiting team mates and the winning team's banner, under `root`.
void BuildTeamBattle(Node& root, Handle<Node> minimap) {
    // Two bars of 268 and the gap of 24 fill the 560 exactly; a wider bar needs a wider row.
    const auto bars = Row(root, 24.f).Named("TeamBars").Size(560.f, 90.f).At(Anchor::Top, 0.f, TopMargin + 110.f);
    std::vector<Handle<TeamBar>> teamBars{BuildTeamBar(bars, "Team0"), BuildTeamBar(bars, "Team1")};
    bars.Add<TeamBarsView>(std::move(teamBars));

    // Starts 16 under the bars, which end at 158 + 90 = 248 against 264 here. The two halves of
    // 272 leave 560 - 544 = 16 between them.
    const auto dead = Kit::Group(root, "DeadPlayers").Size(560.f, 90.f).At(Anchor::Top, 0.f, TopMargin + 216.f);
    const auto team0 = Row(dead, 8.f).Named("Team0").Size(272.f, 84.f).At(Anchor::Left).Align(Anchor::Left);
    const auto team1 = Row(dead, 8.f).Named("Team1").Size(272.f, 84.f).At(Anchor::Right).Align(Anchor::Right);
    dead.Add<DeadPlayerTrackerView>(Handle<Node>(team0.GetNode()), Handle<Node>(team1.GetNode()));

    const auto arrows = Kit::Group(root, "ReviveArrows").Fill();
    // Takes a function that makes an arrow, not a finished one, so the number of arrows is not
    // fixed here.
    arrows.Add<TeamReviveArrowView>(
        [](Node& parent) -> Node& { return Icon(parent, "revive-arrow", 80.f).Named("ReviveArrow").GetNode(); });

    const auto banner = Kit::Group(root, "TeamWin").Size(700.f, 700.f).On(Anchor::Center, 0.f, 200.f);
    const auto content = Kit::Group(banner, "Content").Fill();
    const Handle<TeamBadge3DIconView> badge = BuildTeamBadge(content);
    // Badge and titles are stacked by hand: the badge, 320 high and centred at 120, ends at -40,
    // where this title, 140 high and centred at -110, begins. Resizing one means moving the other.
    const auto top = Title(content, {}, 110.f).Named("Top").Size(700.f, 140.f).On(Anchor::Center, 0.f, -110.f);
    const auto bottom = Title(content, {}, 60.f).Named("Bottom").Size(700.f, 90.f).On(Anchor::Center, 0.f, -220.f);
    const Handle<ParticleImage> confetti = Celebration::BuildConfetti(content);
    // Just the content is hidden. The component goes on the banner above it, whose own node stays
    // active.
    content.GetNode().SetActive(false);
    banner.Add<TeamWinBannerView>(TeamWinBannerView::Parts{.Content = content.GetNode(),
                                                           .Badge = badge,
                                                           .TopTitle = Handle<Label>(*top),
                                                           .BottomTitle = Handle<Label>(*bottom),
                                                           .Confetti = confetti,
                                                           .Minimap = minimap});
}

/// The participants' cards while the match counts down, one intro for each mode: a free-for-all's six players stand
/// three and three, a team battle's teams face each other.
template <class Intro>
void BuildIntro(Node& gui, std::string name, int rows, Handle<CountdownView> countdown, Handle<Node> minimap) {
    // Fills the same Parts for either intro; the calls differ in type, name and row count. The
    // nodes are made in drawing order: dimmer, glows, card slots, shockwave, then the badge on
    // top.
    constexpr float ColumnX = 272.f;
    constexpr float RowPitch = 170.f;
    constexpr float GlowSize = 900.f;
    const auto content = FadeGroup(gui, std::move(name)).Fill();
    // The intro covers the whole screen, so touches have to pass through it to the controls
    // beneath.
    content->SetBlocksRaycasts(false);
    Dimmer(content).Fill();
    MatchIntroViewBase::Parts parts{.Content = content, .Countdown = countdown, .Minimap = minimap};
    parts.LeftGlow = Glow(content, Theme::Gold, GlowSize).Named("LeftGlow").On(Anchor::Center, -ColumnX, 0.f);
    parts.RightGlow = Glow(content, Theme::Gold, GlowSize).Named("RightGlow").On(Anchor::Center, ColumnX, 0.f);
    for (int row = 0; row < rows; ++row) {
        // Spreads the rows evenly about the middle, the first on top: three rows give 170, 0 and
        // -170, four give 255, 85, -85 and -255.
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * RowPitch;
        // A slot is a point without size that marks a card's place. Both lists grow together, so
        // one index means the same row on either side.
        parts.LeftSlots.emplace_back(Kit::Group(content, "Left").Size(0.f).On(Anchor::Center, -ColumnX, y).GetNode());
        parts.RightSlots.emplace_back(Kit::Group(content, "Right").Size(0.f).On(Anchor::Center, ColumnX, y).GetNode());
    }
    // A radius of 75 is half of the 150 side, which rounds the square frame into a circle the size
    // of the badge.
    parts.Shockwave = Frame(content, Colors::White, 75.f, 12.f).Named("Shockwave").Size(150.f).On(Anchor::Center);
    parts.Shockwave->Owner().SetActive(false);
    const auto versus = Kit::Group(content, "Versus").Size(150.f).On(Anchor::Center);
    parts.VersusRing = Frame(versus, Tones::Special.face, 75.f, 10.f).Named("Ring").Fill();
    const auto badge = Disc(versus, Tones::Special.face, 150.f).Named("Badge").Fill();
    Title(badge, Literal("VS"), 70.f).Fill();
    // Lets the ring, disc and lettering fade as one.
    versus.Add<CanvasGroup>();
    parts.Versus = versus.GetNode();
    // Hidden until the intro is shown. The component goes on `gui`, because on the hidden content
    // it would be inactive along with it.
    content.GetNode().SetActive(false);
    gui.Add<Intro>(std::move(parts));
}

} // namespace

Ref<PartyGameplayView> PartyGameplayView::Build(Node& parent) {
    // Stays a draft until Wake at the end: OnWake subscribes to the close button, so
    // `_closeButton` must be set by then.
    Draft root(parent, "PartyGameplay");
    auto& view = root->Add<PartyGameplayView>();
    // The stick lies under this screen, and must answer from the first frame.
    view.SetBlocksRaycastDuringTransition(false);
    Node& content = view.CreateContent(UITransitions::Fade());
    const auto gui = FadeGroup(content, "Gui");
    gui->SetBlocksRaycasts(false);

    // Made first, because its node or its panel goes to the team banner, the mode controller and
    // the intros below.
    view._gameplayMinimapView = GameplayMinimapView::Build(gui);

    // Early among the siblings, so the clock, ranking and countdown are drawn over the dimming.
    // OnOpen makes it transparent and inactive.
    const auto overlay = FadeGroup(gui, "GameEnd").Fill();
    Dimmer(overlay).Fill();
    view._gameEndOverlay = overlay;

    const auto clock = Kit::Group(gui, "Clock").Size(220.f, 84.f).At(Anchor::Top, 0.f, TopMargin);
    const auto face = Box(clock, Theme::Glass, RoundedBox::Round).Named("Face").Fill();
    const auto time = Title(face, {}, 56.f).Named("Time").Fill();
    face.GetNode().Add<NameTagClearance>();
    // The component sits on the group and not on the face, since its OnUpdate switches the face
    // off and must keep running to switch it on again.
    view._matchTimerView = clock.Add<MatchTimerView>(Handle<Label>(*time), Handle<Node>(face.GetNode()));

    const auto countdown = Title(gui, {}, 260.f).Named("Countdown").Size(400.f, 320.f).On(Anchor::Center, 0.f, 480.f);
    view._countdownView = countdown.Add<CountdownView>(Handle<Label>(*countdown));

    // Each mode has its own part of the interface, shown once the match says which it is.
    const auto paintBrawl = Kit::Group(gui, "PaintBrawl").Fill();
    const auto teamBattle = Kit::Group(gui, "TeamBattle").Fill();
    const auto ranking = Column(paintBrawl, RowGap)
                             .Named("Ranking")
                             .Size(300.f, RankingRows * 84.f)
                             .At(Anchor::TopRight, 24.f, TopMargin + 110.f)
                             .Align(Anchor::Top);
    std::vector<Handle<MultiplayerLeaderboardRow>> rows;
    // Rows are made once here and handed over in order. The constant sets both their number and
    // the column's height, 6 * 84 = 504.
    for (int index = 0; index < RankingRows; ++index) {
        rows.emplace_back(MultiplayerLeaderboardRow::Build(ranking));
    }
    view._leaderboard = ranking.Add<InGameLeaderboard>(std::move(rows));

    // Beside the rest, which lets the pointer through to the stick. Escape asks first (see the view), so the cross has
    // no key of its own.
    const auto close = SymbolButton(content, "Close", "close", Tones::Danger);
    Place(close).At(Anchor::TopLeft, 36.f, TopMargin);
    close.GetNode().Add<NameTagClearance>();
    view._closeButton = close.GetNode().Get<UIButtonView>();
    // On `gui` and not under a mode's root, so that it counts kills and deaths in either mode.
    gui.Add<StatsTracker>();
    BuildTeamBattle(teamBattle, view._gameplayMinimapView->Owner());
    view._hudMode = gui.Add<PartyHudModeController>(
        std::vector<PartyHudModeController::ModeRoot>{
            {.Mode = Simulation::MultiplayerGameMode::PaintBrawl, .Root = paintBrawl.GetNode()},
            {.Mode = Simulation::MultiplayerGameMode::TeamBattle, .Root = teamBattle.GetNode()}},
        view._gameplayMinimapView->Panel());
    constexpr int PaintBrawlRows = 3;
    constexpr int TeamBattleRows = 4;
    BuildIntro<PaintBrawlMatchIntroView>(gui, "PaintBrawlIntro", PaintBrawlRows, view._countdownView,
                                         view._gameplayMinimapView->Owner());
    BuildIntro<MatchIntroView>(gui, "TeamBattleIntro", TeamBattleRows, view._countdownView,
                               view._gameplayMinimapView->Owner());
    // The intros were added after the countdown and would cover it with their dimmer. The kill
    // count and the notices are added later still, and so lie above it.
    countdown.GetNode().SetAsLastSibling();

    const auto kills = Kit::Group(gui, "Kills").Size(200.f, 76.f).At(Anchor::TopLeft, 36.f, TopMargin + 140.f);
    const auto killsFace = Pill(kills, "skull", Literal("0"), 76.f).Named("Face").Fill();
    killsFace.GetNode().SetActive(false);
    // The tags of players near the top edge pass over the corner: the count stays readable.
    killsFace.GetNode().Add<NameTagClearance>();
    killsFace.icon.GetNode().Add<NameTagClearance>();
    kills.Add<KillCounter>(Handle<Label>(*killsFace.label), Handle<Node>(killsFace.GetNode()));

    const auto notices = FadeGroup(gui, "Notices").Fill();
    notices->SetBlocksRaycasts(false);
    // Under the ranking's last row on the shortest screens, and over the caught player's splash.
    constexpr float BannerRise = 200.f;
    // Behind the banner, bursting out from under it.
    const auto burstPlace =
        Kit::Group(notices, "KilledOverlayFx").Size(560.f, 150.f).On(Anchor::Center, 0.f, BannerRise);
    const Handle<ParticleImage> burst = ParticleImage::Build(burstPlace.GetNode(), "Burst", KilledBurst());
    // Same size and place as the burst's group, so that the stars leave from behind the card; move
    // or resize the two together.
    const auto banner = Panel(notices).Named("KilledBy").Size(560.f, 150.f).On(Anchor::Center, 0.f, BannerRise);
    const auto killerPlace = Kit::Group(banner, "Killer").Size(112.f).At(Anchor::Left, 24.f);
    const Handle<PlayerAvatar> killer = PlayerAvatar::Build(killerPlace, 112.f);
    // The face ends at 24 + 112 = 136, so a left inset of 150 keeps the words 14 clear of it.
    const auto killerLabel = Title(banner, {}, 44.f).Named("Caught").Fill({.left = 150.f, .right = 24.f});
    const auto reviveIn = Title(notices, "Multiplayer/pa_revive_in", 52.f)
                              .Named("ReviveIn")
                              .Size(400.f, 80.f)
                              .On(Anchor::Center, 0.f, -160.f);
    // Words and digits meet without overlap: the words, 80 high at -160, end at -200, where the
    // digits, 240 high at -320, begin.
    const auto digits = Title(notices, {}, 200.f).Named("Respawn").Size(400.f, 240.f).On(Anchor::Center, 0.f, -320.f);
    // The camera stays on where the player fell, so the tags of those passing there would run over the words, and
    // the killer's own tag would stand under the card that names it.
    banner.GetNode().Add<NameTagClearance>();
    reviveIn.GetNode().Add<NameTagClearance>();
    digits.GetNode().Add<NameTagClearance>();
    gui.Add<InGameNotificationsController>(InGameNotificationsController::Parts{
        .Overlay = notices,
        .KilledBy = banner.GetNode(),
        .KilledOverlayFx = burst,
        .KillerAvatar = killer,
        .KillerLabel = Handle<Label>(*killerLabel),
        .ReviveIn = Handle<Label>(*reviveIn),
        .Countdown = Handle<Label>(*digits),
    });
    return root.Wake(view);
}

} // namespace Corvel::Online
