#include "online/lobby/PartyScreenView.h"

#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Template.h"
#include "online/lobby/PartyLobbyBackgroundController.h"
#include "online/lobby/PartyTooltipView.h"
#include "online/lobby/SwipeUpToDismiss.h"
#include "online/lobby/bonus/TrophyBonusIndicator.h"
#include "online/lobby/explainer/PartyExplainerPopupView.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/modes/PartyModePillView.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/lobby/ready/NotAllReadyPopup.h"
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"
#include "social/partyleaderboards/widgets/TrophiesFlyAnimation.h"
#include "ui/behaviours/PointerStateRelay.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sizes.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr float CharacterHeight = 330.f;
constexpr float PedestalSpacing = 330.f;
/// Pedestal 0 stands in the middle of the row, the others alternate outwards from it.
constexpr int RowOrder[] = {4, 2, 0, 1, 3, 5};
constexpr float StageHeight = 760.f;
/// The row stands a little below the middle of the screen, whatever its height.
constexpr float StageCentre = -110.f;
constexpr float EdgeRoom = 120.f;
/// From the top of a pedestal's label to the feet of the crowd, over the host's badge.
constexpr float HorizonGap = 120.f;
/// How far before its sides the row fades out.
constexpr float SideFade = 90.f;
/// Before the interface's camera, so that the silhouettes are ready when it draws.
constexpr float SilhouetteCameraDepth = 9.f;
/// Between a corner button and a banner that stands beside it.
constexpr float CornerGap = 16.f;

/// A strip of land behind the pedestals, drawn as the islands are, which slides slower than the row and gives it
/// depth.
Widget<> Shore(Node& parent, const char* name, float width, float y, float size, float alpha) {
    const auto layer = Group(parent, name).Size(width, size).On(Anchor::Center, 0.f, y);
    for (float x = -width / 2.f; x <= width / 2.f; x += size * 0.7f) {
        const auto side = Disc(layer, Tones::Land.shade.WithAlpha(alpha), size).On(Anchor::Center, x, -18.f);
        side.GetNode().SetLocalScale({1.f, 0.42f, 1.f});
        const auto top = Disc(layer, Tones::Land.face.WithAlpha(alpha), size).On(Anchor::Center, x, 0.f);
        top.GetNode().SetLocalScale({1.f, 0.4f, 1.f});
    }
    return layer;
}

Widget<> Crowd(Node& parent, float width, float y) {
    const auto layer = Group(parent, "Crowd").Size(width, 120.f).On(Anchor::Center, 0.f, y);
    const Color colors[] = {Tones::Pink.face,    Tones::Mint.face,    Tones::Reward.face,
                            Tones::Special.face, Tones::Neutral.face, Tones::Danger.face};
    int index = 0;
    for (float x = -width / 2.f + 60.f; x <= width / 2.f; x += 150.f, ++index) {
        const auto figure = Group(layer, "Fan").Size(80.f, 110.f).On(Anchor::Bottom, x, 0.f);
        Disc(figure, colors[index % 6].WithAlpha(0.85f), 80.f).On(Anchor::Bottom, 0.f, 0.f);
        Disc(figure, colors[index % 6].WithAlpha(0.85f), 56.f).On(Anchor::Bottom, 0.f, 62.f);
        figure.GetNode().Add<PartyCrowd>();
    }
    return layer;
}

/// Lets a row fade out over the last stretch before its sides, rather than end in a cut, where the window goes on
/// beyond it. Above and below, nothing that it holds fades.
void FadeAtSides(Node& row) {
    auto& mask = row.GetOrAdd<RectMask>();
    mask.SetSoftness(SideFade);
    mask.SetPadding({.bottom = -SideFade, .top = -SideFade});
}

/// "+3" and a trophy, tilted over a button's upper right corner.
Handle<Node> TrophyBonusTag(Node& button) {
    const auto tag =
        Tag(button, Literal("+"), Tones::Reward).Named("TrophyBonus").On(Anchor::TopRight, -10.f, -24.f).Tilt(8.f);
    tag.label.Add<BonusTrophiesCountLabel>();
    Symbol(tag, "trophy", 44.f);
    return tag;
}

/// The party menu: a drawer up from the bottom edge with the lobby's ways on, one under the other, for a keyboard as
/// for a finger. A tap beside it, or Escape, puts it away.
Handle<PartyDrawerPanel> BuildDrawer(Node& parent, PartyScreenView& view) {
    constexpr float SheetHeight = 1040.f;
    const auto drawer = Group(parent, "Drawer").Fill();
    auto& panel = drawer.Add<PartyDrawerPanel>();
    const auto closeArea = Dimmer(drawer).Named("CloseArea").Fill();
    auto& closer = closeArea.Add<PartyDrawerCloseHelper>();
    closer.PanelView = panel;
    panel.CloseHelper = closer;
    AsButton(closeArea)->Clicked.Subscribe(&closer, &PartyDrawerCloseHelper::OnClick);
    PressOnEscape(closeArea);

    // As wide as the lobby's own column, however wide the screen.
    const auto sheet = Group(drawer, "Sheet").Size(1080.f, SheetHeight).At(Anchor::Bottom);
    panel.PanelRect = sheet.GetRect();
    // Its plate runs on under the edge, by its corner, so that only its top is rounded.
    const auto plate = Panel(sheet).Named("Plate").Fill({.bottom = -Theme::LargeCorner});
    const auto column =
        Column(plate, 24.f)
            .Fill(Insets{Theme::Margin, Theme::LargeCorner + 2.f * Theme::Margin, Theme::Margin, Theme::Margin})
            .Align(Anchor::Top);
    Ribbon(column, "Multiplayer/pa_menu").Width(800.f);
    const auto row = [&](std::string name, const Caption& caption, const Tone& tone, void (PartyScreenView::*open)()) {
        const auto button = TextButton(column, std::move(name), caption, tone).Width(760.f);
        button->Clicked.Subscribe(&view, [&view, &panel, open] {
            panel.Close();
            (view.*open)();
        });
    };
    row("HowToPlay", "Multiplayer/pa_how_to_play", Tones::Neutral, &PartyScreenView::OpenExplainer);
    row("Invite", "Multiplayer/pa_invite_friend", Tones::Pink, &PartyScreenView::OpenPartyInvites);
    row("Friends", "Multiplayer/fl_popup_title", Tones::Mint, &PartyScreenView::OpenFriendsManagementPopup);
    row("Leave", "Multiplayer/pa_leave", Tones::Danger, &PartyScreenView::CloseLobby);
    drawer.GetNode().SetActive(false);
    return panel;
}

} // namespace

float PartyScreenView::LiveNotificationSideRoom() const {
    return Theme::Margin + Theme::TouchTarget + CornerGap;
}

Ref<PartyScreenView> PartyScreenView::Build(Node& parent) {
    Draft root(parent, "PartyScreen");
    Place(*root).Fill();
    auto& view = root->Add<PartyScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());

    // The backdrop of the party's mode.
    const auto backdrop = Group(content, "Backdrop").Fill();
    auto& background = backdrop.Add<PartyLobbyBackgroundController>();
    background.Theme = &PartyModeTheme::Default();
    background.DefaultRoot = Group(backdrop, "Current").Fill().GetNode();
    background.TransitionBackgroundRoot = Group(backdrop, "Leaving").Fill().GetNode();
    view._background = background;

    // The row of pedestals, which scrolls sideways over hills and a crowd that slide at their own pace. They stand
    // on the horizon above the row, clear of the names and the characters, so that no fan reads as a figure on a
    // pedestal.
    const float rowWidth = PedestalSpacing * 7.f + 2.f * EdgeRoom;
    const float horizon =
        StageCentre - StageHeight / 2.f + CharacterHeight * PartyPedestal::HeightPerCharacter + HorizonGap;
    // On a screen wider than a phone, the row, its shores and its crowd keep to a phone's width in the middle and
    // fade out at its sides, while the backdrop spans the window.
    const auto parallax = Page(content, "Parallax");
    FadeAtSides(parallax);
    const auto far = Shore(parallax, "FarShore", rowWidth, horizon, 300.f, 0.55f);
    const auto crowd = Crowd(parallax, rowWidth, horizon + 60.f);
    const auto stage = ScrollRow(content, 0.f)
                           .Size(Theme::ScreenWidth, StageHeight)
                           .On(Anchor::Center, 0.f, StageCentre)
                           .Named("Stage");
    FadeAtSides(stage);
    stage->SetElastic(true);
    // On a screen wider than the row, the row rests in the middle.
    stage->Content().SetPivot(AnchorPoint(Anchor::Top));
    auto& layout = stage.Add<PartyLayoutManager>();
    layout.ScrollRect = stage;
    layout.Layers = {{far.GetRect(), 160.f}, {crowd.GetRect(), 320.f}};
    std::vector<Handle<PartyPedestal>> pedestals(6);
    // Room on both sides, so that the middle of the row is the local player's pedestal.
    Space(stage.content, EdgeRoom + PedestalSpacing);
    for (const int index : RowOrder) {
        const auto slot = Group(stage.content, "Slot").Size(PedestalSpacing, StageHeight);
        pedestals[index] =
            PartyPedestal::Build(slot, "Pedestal" + std::to_string(index), CharacterHeight, CharacterOrder);
        Place(pedestals[index]->Owner()).At(Anchor::Bottom, 0.f, 0.f);
    }
    Space(stage.content, EdgeRoom);
    for (const auto& pedestal : pedestals) {
        pedestal->ProximityLocal = pedestals[0]->Owner();
    }
    layout.SetPedestals(std::move(pedestals));
    view._layoutManager = layout;

    // Players who are between games stand on the front row, which only this camera draws, as dark silhouettes.
    Node& eye = content.CreateChild("SilhouetteCamera");
    auto& camera = eye.Add<Camera>();
    camera.SetClearMode(CameraClear::SolidColor);
    camera.SetBackgroundColor(Colors::Clear);
    camera.SetCullingMask(LayerBit(PartyPedestal::FrontRowLayer));
    camera.SetDepth(SilhouetteCameraDepth);
    camera.SetTargetTexture(MakeRef<RenderTexture>(1, 1));
    if (const auto ui = ServiceController::TryGet<UiCameraController>()) {
        eye.Add<CameraMirror>().Source = ui->GetCamera();
    }
    eye.Add<SilhouetteCamera>(PartyPedestal::DefaultPendingLayerName);
    const auto silhouette =
        Picture(content).Fill().Tint(Theme::Ink.WithAlpha(0.7f)).Named("Silhouettes").Lift(CharacterOrder);
    silhouette.GetNode().Add<SilhouetteRawImage>(PartyPedestal::DefaultPendingLayerName);
    auto& visibility = content.Add<SilhouetteVisibilityController>();
    visibility.Silhouettes = {silhouette.GetNode().Get<SilhouetteRawImage>()};

    // Everything in front of the characters.
    const auto front = Group(content, "Front").Fill().Lift(CharacterOrder + 2);
    // The corner buttons, the side buttons and the bottom's keep to a phone's width in the middle of a wider window.
    const auto top = Page(front, "Top");
    const auto closeGroup =
        FadeGroup(top, "CloseGroup").Size(Theme::TouchTarget).At(Anchor::TopLeft, Theme::Margin, 60.f);
    const auto close = SymbolButton(closeGroup, "Close", "close", Tones::Danger).On(Anchor::Center);
    PressOnEscape(close);
    view._closeButton = closeGroup.GetNode();
    close->Clicked.Subscribe(&view, &PartyScreenView::CloseLobby);
    const auto menuGroup =
        FadeGroup(top, "MenuGroup").Size(Theme::TouchTarget).At(Anchor::TopRight, Theme::Margin, 60.f);
    const auto menu = SymbolButton(menuGroup, "Menu", "menu", Tones::Neutral).On(Anchor::Center);
    view._menuButton = menu.GetNode();
    menu->Clicked.Subscribe(&view, &PartyScreenView::OpenDrawer);

    // The title's and the subtitle's tall strokes in Nastaliq would reach each other.
    Title(top, "Multiplayer/pa_lobby_title", Theme::DisplayText)
        .Size(600.f, 130.f)
        .At(Anchor::Top, 0.f, 50.f)
        ->SetKeepsInkInside(true);
    // Room down to the mode's pill for the strokes that Nastaliq raises above the line.
    const auto subtitle = FadeGroup(top, "Subtitle").Size(800.f, 80.f).At(Anchor::Top, 0.f, 180.f);
    Title(subtitle, "Multiplayer/pa_lobby_subtitle", Theme::SmallText).Fill()->SetKeepsInkInside(true);

    const auto buttons = FadeGroup(front, "Buttons").Fill().Width(Theme::ScreenWidth);
    view._buttonsCanvasGroup = buttons;
    const auto panel = PartyModeDropdownPanelView::Build(front, 420.f);
    const auto pill = PartyModePillView::Build(buttons, panel);
    Place(pill->Owner()).At(Anchor::Top, 0.f, 270.f);
    view._modeButton = pill->GetButton();
    view._modePill = pill->Owner();
    const auto info =
        SymbolButton(buttons, "HowToPlay", "question", Tones::Special, 96.f).At(Anchor::Top, 370.f, 286.f);
    info->Clicked.Subscribe(&view, &PartyScreenView::OpenExplainer);
    background.ModeDropdownPanel = panel;

    view._playerStatusView = PartyPlayersStatusView::Build(buttons);
    Place(view._playerStatusView->Owner()).At(Anchor::Top, 0.f, 430.f);

    // The side buttons: the party trophies board, and the friends list.
    view._leaderboardButton = PartyLeaderboardsButton::Build(buttons);
    Place(view._leaderboardButton->Owner()).At(Anchor::TopRight, Theme::Margin, 530.f);
    view._alternativeLeaderboardButton = PartyLeaderboardsButton::Build(buttons);
    Place(view._alternativeLeaderboardButton->Owner()).At(Anchor::TopLeft, Theme::Margin, 530.f);
    const auto friends =
        IconButton(buttons, "Friends", "friends", Tones::Mint, 150.f).At(Anchor::TopRight, Theme::Margin, 530.f);
    view._friendsButton = friends.GetNode();
    // Until the first friend, the button says what it is for.
    // It stands beside the button rather than under it, where the crowd stands on a phone's screen.
    const auto hint = Tag(friends, "Multiplayer/fl_add_cta", Tones::Pink).Beside(Anchor::Left, 12.f).Tilt(-6.f);
    friends.GetNode().Add<ZeroFriendsTooltip>().Root = hint.GetNode();
    friends->Clicked.Subscribe(&view, &PartyScreenView::OpenFriendsManagementPopup);

    // The bottom: who to invite, and the one main action.
    const auto bottom = Group(buttons, "Bottom").Size(1080.f, 420.f).At(Anchor::Bottom, 0.f, 40.f);
    // The invite button stands to the left, with room for its bubble beside it: above it, the bubble would cover
    // the host on a phone's screen.
    constexpr float InviteWidth = 400.f;
    constexpr float BubbleGap = 12.f;
    const auto invite = TextButton(bottom, "Invite", "Multiplayer/pa_invite", Tones::Pink).WithIcon("friends");
    Place(invite.GetNode()).Width(InviteWidth).At(Anchor::TopLeft, Theme::Margin, 10.f);
    view._partyButton = invite.GetNode();
    invite->Clicked.Subscribe(&view, &PartyScreenView::OpenPartyInvites);
    constexpr float CornerButtonSize = 150.f;
    const auto alternative = IconButton(bottom, "InviteFriends", "friends", Tones::Pink, CornerButtonSize)
                                 .At(Anchor::TopLeft, Theme::Margin, 0.f);
    view._alternativePartyButton = alternative.GetNode();
    alternative->Clicked.Subscribe(&view, &PartyScreenView::OpenPartyInvites);
    // Both bubbles point left at their buttons' middles, level with their tops.
    view._tooltip = PartyTooltipView::Build(
        bottom, Anchor::Left, PartyTooltipView::BubbleHeight * 0.5f - Kit::Sizes::MediumButtonHeight * 0.5f);
    Place(view._tooltip->Owner()).At(Anchor::TopLeft, Theme::Margin + InviteWidth + BubbleGap, 10.f);
    view._tooltip->ParentButton = invite;
    // There they stand clear of the front row's pedestals and of the start button on a phone's screen as on a wide one.
    view._alternativeTooltip =
        PartyTooltipView::Build(bottom, Anchor::Left, PartyTooltipView::BubbleHeight * 0.5f - CornerButtonSize * 0.5f);
    Place(view._alternativeTooltip->Owner()).At(Anchor::TopLeft, Theme::Margin + CornerButtonSize + BubbleGap, 0.f);
    view._alternativeTooltip->ParentButton = alternative;

    const auto start = TextButton(bottom, "Start", {}, Tones::Go, ButtonSize::Large).Shine();
    Place(start.GetNode()).Width(640.f).At(Anchor::Bottom, 0.f, 20.f);
    PressOnEnter(start.GetNode());
    view._startButton = start;
    view._startText = start.label;
    view._connectingText = Title(start, {}, 56.f).Fill(Insets::Sides(30.f, 10.f)).Named("Connecting");

    view._startShine = start.GetNode().Get<ShineEffect>();
    start->Clicked.Subscribe(&view, &PartyScreenView::ReadyClick);
    auto& ping = start.GetNode().Add<ReadyPingHandler>();
    ping.Target = start.GetNode();
    view._readyPingHandler = ping;

    const auto cancel = TextButton(bottom, "Cancel", "Multiplayer/pa_cancel", Tones::Danger, ButtonSize::Large);
    Place(cancel.GetNode()).Width(640.f).At(Anchor::Bottom, 0.f, 20.f);
    view._cancelButton = cancel;
    cancel->Clicked.Subscribe(&view, &PartyScreenView::CancelClick);
    // While the player is ready it stands in the place of the lobby's cross, as its one way back: Escape takes the
    // ready back, and the next Escape leaves as the cross does.
    PressOnEscape(cancel);
    cancel.GetNode().SetActive(false);
    // On the corner of whichever of the two shows, once a friend is in: a match with friends brings bonus trophies.
    bottom.Add<TrophyBonusIndicator>().Roots = {TrophyBonusTag(start), TrophyBonusTag(cancel)};
    view._waitingStartText = Title(bottom, {}, Theme::BodyText).Size(960.f, 80.f).At(Anchor::Bottom, 0.f, 230.f);
    view._waitingStartText->SetRichText(true);
    view._waitingStartText->Owner().SetActive(false);
    view._connectingDimmedGroups = {closeGroup};

    // Over everything.
    view._trophyFlyOrigin = Group(front, "TrophyOrigin").Size(10.f).On(Anchor::Center).GetRect();
    view._bonusTrophyFlyOrigin = Group(front, "BonusTrophyOrigin").Size(10.f).On(Anchor::Center, 0.f, -120.f).GetRect();
    view._trophiesFlyAnimation = TrophiesFlyAnimation::Build(front, view._leaderboardButton->Owner());
    view._explainerPopupView = PartyExplainerPopupView::Build(front);
    auto& subtitleView = subtitle.Add<PartySubtitleView>();
    subtitleView.ExplainerPopup = view._explainerPopupView;
    view._notAllReadyPopup = NotAllReadyPopup::Build(front);
    view._promoPopupView = PartyPromoPopupView::Build(front);
    view._drawer = BuildDrawer(front, view);
    return root.Wake(view);
}

} // namespace Corvel
