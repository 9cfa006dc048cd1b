/*
 * Builds the node trees of the team battle screen in code and gives each view handles to the nodes
 * it will drive. The screen's Build makes the main panel first, adds a row of player pictures to
 * it, then makes the team choice panel and links the two panels to each other. Each Build opens a
 * Draft, adds its component, fills in that component's fields and calls Wake last, so the handles
 * are set by then. Labels and icons made with {} get no content here.
 */
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/events/teambattle/TeamBadgeView.h"
#include "meta/events/teambattle/TeamBattleChooseTeamPanelV2.h"
#include "meta/events/teambattle/TeamBattleMainPanelV2.h"
#include "meta/events/teambattle/arena/views/TeamBattleIconImpactView.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/progress/ProgressBubblesView.h"
#include "ui/texts/LabelHelpers.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BadgeSize = 300.f;
constexpr float BadgesY = 560.f;
// Half the distance between the two teams' marks: ours stands at -250 and theirs at 250, which
// leaves 200 between badges 300 wide.
constexpr float BadgeX = 250.f;
constexpr float PictureSize = 96.f;
constexpr int PictureCount = 6;
constexpr int RewardCardCount = 3;
// These two face colours repeat the UIColor values in TeamBattleTeamModel::Shipped. Change both
// places together, or the backdrops no longer match the model's colours.
constexpr Color Red = Color::Hex(0xFF6161);
constexpr Color RedShade = Color::Hex(0xC93A47);
constexpr Color Blue = Color::Hex(0x3E9BFF);
constexpr Color BlueShade = Color::Hex(0x2268C9);
/// A line's height for its text's size, with room for the strokes that rise above and hang below it.
constexpr float InkRoom = 1.4f;

/// The two teams' names side by side, in the size that the longer of them fits: one name shrunk alone beside the
/// other reads as the lesser team.
Handle<FontsizeSynchronizer> TeamNamesInOneSize(Label& one, Label& other) {
    // The synchronizer lives on the first label's node but holds both labels, so that label's node
    // must stay for as long as the pair needs one size.
    auto& names = one.Owner().Add<FontsizeSynchronizer>();
    names.Labels = {one, other};
    return names;
}

Widget<Image> Backdrop(Node& parent, std::string name, Color top, Color bottom) {
    const auto box = Box(parent, Colors::White, 0.f).Named(std::move(name)).Fill();
    box.Add<GradientEffect>(top, bottom);
    return box;
}

/// An empty point that a badge flies to.
Handle<RectTransform> Mark(Node& parent, std::string name, float x, float y, float scale = 1.f) {
    // Callers give y as a distance below the top, and it is negated here for On: 560 becomes -560.
    // The size is that of a badge, so the scale alone tells how large a badge is at this point:
    // 0.3 means 90 and 1.4 means 420.
    const auto mark = Group(parent, std::move(name)).Size(BadgeSize, BadgeSize).On(Anchor::Top, x, -y);
    mark->Owner().SetLocalScale(Vector3(scale));
    return mark.GetRect();
}

} // namespace

// Lays out the state during the event and the claiming of rewards in one tree. The parts that
// belong to just one of them hang under InProgress or Redeem, so the panel can switch each set
// through a single handle.
Ref<TeamBattleMainPanelV2> TeamBattleMainPanelV2::Build(Node& parent) {
    Draft draft(parent, "MainPanel");
    Place(*draft).Fill();
    auto& panel = draft->Add<TeamBattleMainPanelV2>();
    panel._redBackground = Backdrop(*draft, "Red", Red, RedShade);
    panel._blueBackground = Backdrop(*draft, "Blue", Blue, BlueShade);

    panel._backButton = BackButton(*draft).At(Anchor::TopLeft, Theme::Margin, 60.f);
    const auto logo = Ribbon(*draft, "TeamBattle/Title", Tones::Special).Size(640.f, 140.f).At(Anchor::Top, 0.f, 60.f);
    panel._logo = logo;
    // The logo, the player total and the middle card are also gathered in _stageObjects, so that
    // the panel can treat them as one set. A new widget that should go along with them has to be
    // added to the list too.
    panel._stageObjects.emplace_back(logo);
    panel._totalPlayersText = Title(*draft, {}, Theme::BodyText).At(Anchor::Top, 0.f, 220.f);
    panel._stageObjects.emplace_back(panel._totalPlayersText->Owner());

    panel._ourBadgeTarget = Mark(*draft, "OurBadgePlace", -BadgeX, BadgesY);
    panel._theirBadgeTarget = Mark(*draft, "TheirBadgePlace", BadgeX, BadgesY);
    // The names are 500 apart and 440 wide, which keeps 60 between them however long a translation
    // is.
    panel._ourTeamName = Title(*draft, {}, Theme::HeadingText).Width(440.f).On(Anchor::Top, -BadgeX, -BadgesY - 200.f);
    panel._theirTeamName = Title(*draft, {}, Theme::HeadingText).Width(440.f).On(Anchor::Top, BadgeX, -BadgesY - 200.f);
    panel._teamNames = TeamNamesInOneSize(*panel._ourTeamName, *panel._theirTeamName);
    // Badges get no position here and start inactive; the two marks above hold the places they fly
    // to.
    panel._ourBadge = TeamBadgeView::Build(*draft, BadgeSize);
    panel._ourBadge->Owner().SetActive(false);
    panel._theirBadge = TeamBadgeView::Build(*draft, BadgeSize);
    panel._theirBadge->Owner().SetActive(false);

    const auto middle = Card(*draft).Named("Middle").Size(1000.f, 330.f).At(Anchor::Top, 0.f, 880.f);
    panel._stageObjects.emplace_back(middle);
    const auto split = Group(middle, "Split").Fill(Insets::All(14.f));
    panel._middlePanelBackground = split;
    // The card is 1000 wide and Split takes 14 off each side, which leaves 972. An inset of 486 is
    // half of that, so the colours meet in the middle. A change to the card's width or the padding
    // needs a new inset.
    Box(split, Blue.WithAlpha(0.18f), Theme::Corner).Fill({.right = 486.f});
    Box(split, Red.WithAlpha(0.18f), Theme::Corner).Fill({.left = 486.f});
    // The bottom inset of 130 makes room for the bar, which starts 40 above the card's edge and is
    // 70 high: it ends at 110, 20 below the scores.
    const auto scores = Row(middle, 20.f).Fill({.left = 40.f, .bottom = 130.f, .right = 40.f, .top = 30.f});
    const auto ours = Group(scores, "Ours").Grow().Tall();
    panel._ourScoreText = Title(ours, {}, Theme::DisplayText).Fill();
    panel._crown = Icon(ours, "crown", 120.f).On(Anchor::Top, 0.f, 40.f);
    panel._iconImpact = panel._ourScoreText->Owner().Add<TeamBattleIconImpactView>();
    Title(scores, Literal("VS"), Theme::HeadingText).Width(120.f);
    panel._theirScoreText = Title(Group(scores, "Theirs").Grow().Tall(), {}, Theme::DisplayText).Fill();
    // One bar shows both teams: the bar itself is their side and its fill is ours, so growing the
    // fill takes the same length from them. _ourBar and _scoreSlider therefore refer to the same
    // fill, and our bubbles are built inside it.
    const auto slider = Bar(middle, Tones::Neutral, Ground::Panel, 70.f).Width(880.f).At(Anchor::Bottom, 0.f, 40.f);
    panel._theirBar = slider;
    panel._ourBar = slider.fill;
    panel._scoreSlider = slider.fill;
    panel._ourBubbles = ProgressBubblesView::Build(slider.fill->Owner());

    const auto progress = Group(*draft, "InProgress").Fill();
    panel._inProgressGroup = progress;
    const auto timer = Pill(progress, "stopwatch", {}).Width(420.f).At(Anchor::Top, 0.f, 1260.f);
    panel._timerText = timer.label;
    panel._startButton = TextButton(progress, "Start", "TeamBattle/Play", Tones::Go, ButtonSize::Large)
                             .At(Anchor::Bottom, 0.f, 300.f)
                             .Shine();
    PressOnEnter(panel._startButton->Owner());

    // Redeem fills the same area as InProgress, and their contents overlap: the timer sits at 1260
    // and the rewards card at 1290.
    const auto redeem = Group(*draft, "Redeem").Fill();
    panel._redeemGroup = redeem;
    const auto rewards = Card(redeem).Named("Rewards").Size(1000.f, 330.f).At(Anchor::Top, 0.f, 1290.f);
    panel._rewardPanelBackground = rewards;
    const auto cards = Row(rewards, 24.f).Fill(Insets::All(24.f));
    for (int index = 0; index < RewardCardCount; ++index) {
        panel._rewardCards.emplace_back(RewardView::Build(cards));
    }
    panel._redeemText = Title(redeem, "TeamBattle/YouWon", Theme::HeadingText).At(Anchor::Top, 0.f, 1225.f);
    panel._redeemButton = TextButton(redeem, "Redeem", "TeamBattle/Claim", Tones::Reward, ButtonSize::Large)
                              .At(Anchor::Bottom, 0.f, 70.f)
                              .Shine();
    panel._resultPanel = TeamBattleResultPanel::Build(*draft, /*isEventEnd=*/true);
    return draft.Wake(panel);
}

Ref<TeamBattleChooseTeamPanelV2> TeamBattleChooseTeamPanelV2::Build(Node& parent) {
    Draft draft(parent, "ChooseTeam");
    Place(*draft).Fill();
    auto& panel = draft->Add<TeamBattleChooseTeamPanelV2>();
    // A canvas group on the root lets the whole panel fade as one.
    panel._panel = draft->Add<CanvasGroup>();
    const Handle<UIButtonView> tap = AsButton(Blocker(*draft, "Tap").Fill());
    panel._screenTap = tap;

    const auto mask = Group(*draft, "Mask").Fill();
    panel._backgroundMask = mask.GetRect();
    // The halves meet in the middle of the screen, however wide, and each reaches a screen beyond its outer edge, so
    // that the mask can slide the chosen colour over the whole screen.
    const auto half = [&mask](std::string name, Color face, Color shade, float from, float to) {
        RectTransform& rect = Backdrop(mask, std::move(name), face, shade).Fill().GetRect();
        rect.SetAnchors({from, 0.f}, {to, 1.f});
    };
    // In screen widths, blue spans -1 to 0.5 and red 0.5 to 2. Moving the mask right by half a
    // screen puts blue at -0.5 to 1, which covers everything; moving it left does the same for
    // red.
    half("Blue", Blue, BlueShade, -1.f, 0.5f);
    half("Red", Red, RedShade, 0.5f, 2.f);

    const auto logo =
        Ribbon(*draft, "TeamBattle/ChooseTeam", Tones::Special).Size(760.f, 140.f).At(Anchor::Top, 0.f, 140.f);
    panel._logo = logo;
    // The badges' path: small at the start marks, full size at the targets, and 1.4 times as large
    // in the centre for the chosen team. On a canvas 1080 wide the edge is 540 from the middle, so
    // the start marks at 700 lie outside it.
    panel._blueStart = Mark(*draft, "BlueStart", -700.f, 700.f, 0.3f);
    panel._blueTarget = Mark(*draft, "BlueTarget", -260.f, 720.f);
    panel._redStart = Mark(*draft, "RedStart", 700.f, 700.f, 0.3f);
    panel._redTarget = Mark(*draft, "RedTarget", 260.f, 720.f);
    panel._chosenTarget = Mark(*draft, "ChosenTarget", 0.f, 820.f, 1.4f);

    const auto buttons = FadeGroup(*draft, "Buttons").Fill();
    panel._buttons = buttons;
    // The tap areas are empty groups at the same x as the targets. The badges are built on the
    // panel instead of inside Buttons, so fading that group out leaves them visible.
    const Handle<UIButtonView> blue =
        AsButton(Group(buttons, "BlueTeam").Size(BadgeSize, BadgeSize + 120.f).On(Anchor::Top, -260.f, -780.f));
    panel._blueButton = blue;
    const Handle<UIButtonView> red =
        AsButton(Group(buttons, "RedTeam").Size(BadgeSize, BadgeSize + 120.f).On(Anchor::Top, 260.f, -780.f));
    panel._redButton = red;
    panel._blueName = Title(buttons, {}, Theme::HeadingText).Width(460.f).On(Anchor::Top, -260.f, -960.f);
    panel._redName = Title(buttons, {}, Theme::HeadingText).Width(460.f).On(Anchor::Top, 260.f, -960.f);
    panel._teamNames = TeamNamesInOneSize(*panel._blueName, *panel._redName);
    panel._blueBadge = TeamBadgeView::Build(*draft, BadgeSize);
    panel._blueBadge->Owner().SetActive(false);
    panel._redBadge = TeamBadgeView::Build(*draft, BadgeSize);
    panel._redBadge->Owner().SetActive(false);
    panel._backButton = BackButton(*draft).At(Anchor::TopLeft, Theme::Margin, 60.f);
    panel._autoChoice = TextButton(*draft, "AutoChoice", "TeamBattle/ChooseForMe", Tones::Neutral)
                            .WithIcon("dice")
                            .At(Anchor::Bottom, 0.f, 360.f);

    const auto chosen = Column(*draft, 12.f).Named("Chosen").Width(900.f).At(Anchor::Top, 0.f, 1120.f);
    panel._chosenTeamGroup = chosen;
    // Each keeps inside a line with room for the long strokes of Nastaliq, which would reach the other's.
    panel._chosenTeamText = Title(chosen, {}, Theme::DisplayText).Height(Theme::DisplayText * InkRoom);
    panel._joiningText = Title(chosen, {}, Theme::BodyText).Height(Theme::BodyText * InkRoom);
    for (const Handle<Label>& line : {panel._chosenTeamText, panel._joiningText}) {
        line->SetKeepsInkInside(true);
    }
    const auto footer = FadeGroup(*draft, "Footer").Size(900.f, 120.f).At(Anchor::Bottom, 0.f, 200.f);
    panel._footer = footer;
    Title(footer, "TeamBattle/WinMatches", Theme::BodyText).Fill();
    return draft.Wake(panel);
}

Ref<TeamBattleScreenViewV2> TeamBattleScreenViewV2::Build(Node& parent) {
    Draft root(parent, "TeamBattle");
    auto& view = root->Add<TeamBattleScreenViewV2>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);
    view._mainPanel = TeamBattleMainPanelV2::Build(content);
    // The row hangs on the main panel's node, and so shows and hides with it, while the screen
    // view keeps the handles to the pictures.
    const auto pictures =
        Row(view._mainPanel->Owner(), 12.f).Named("Players").Height(PictureSize).At(Anchor::Top, 0.f, 300.f);
    for (int index = 0; index < PictureCount; ++index) {
        const auto frame = Disc(pictures, Colors::White, PictureSize);
        // The icon is 10 smaller than its white disc, which leaves a ring 5 wide around the
        // picture.
        view._pictures.emplace_back(Icon(frame, {}, PictureSize - 10.f).On(Anchor::Center));
    }
    view._chooseTeamPanel = TeamBattleChooseTeamPanelV2::Build(content);
    // Each panel needs the other, so the links can be made only once both exist. Code that runs
    // during a panel's own Build can't count on them.
    view._mainPanel->SetChooseTeamPanel(view._chooseTeamPanel);
    view._chooseTeamPanel->SetMainPanel(view._mainPanel);
    return root.Wake(view);
}

} // namespace Corvel
