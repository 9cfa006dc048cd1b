/*
 * Builds the node tree of the home screen and fills the handles that the view's other methods work
 * with. A background and a body lie side by side under the content; the body carries the safe area
 * and holds first the stage, with the island and the character, and then the buttons. The reskin
 * flag selects the background, the island's size and position, the shadows and the bar's anchor.
 * The view is woken last, because its OnWake subscribes to buttons made here.
 */
#include "meta/home/HomeScreenView.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/screen/SafeArea.h"
#include "economy/display/RewardView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "meta/home/events/EventButtonsGroupController.h"
#include "meta/home/widgets/CountryProgressBarView.h"
#include "meta/home/widgets/HomeBackgroundView.h"
#include "meta/home/widgets/HomePlayButtonView.h"
#include "meta/home/widgets/MainMenuMetaButtons.h"
#include "meta/home/widgets/StartRVController.h"
#include "meta/levelend/country/CountryView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/PlayButtonController.h"

namespace Corvel {

using namespace Kit;

namespace {

// Serves as both the character's height and the side of its square tap area, so the two change
// together.
constexpr float CharacterHeight = 350.f;
constexpr Vector3 ReskinnedPose{-10.f, -35.f, 7.5f};

constexpr Color ReskinnedCountryShadow = Color::Hex(0x1898D0);
constexpr Color ReskinnedSkinShadow = Color::Hex(0x01034D).WithAlpha(0.25f);
constexpr Color ClassicCountryShadow = Color::Hex(0xBFBEBE);
constexpr Color ClassicSkinShadow = Colors::Black.WithAlpha(0.1f);

void BuildClassicBackground(Node& parent) {
    // The opaque paper goes in first and the pattern after it, at 40 percent opacity, so that the
    // gradient shows through.
    const auto paper = Box(parent, Colors::White, 0.f).Named("Paper");
    paper.Add<GradientEffect>(Theme::Tray, Tones::Paper.shade);
    paper->SetRaycastTarget(true);
    const auto pattern = Picture(parent).Tint(Colors::White.WithAlpha(0.4f));
    pattern->SetTexture(Art::Get("home/pattern")->GetTexture());
    pattern.Add<HomeBackgroundView>(Handle<RawImage>(pattern), /*tileSize=*/240.f, /*scrollSpeed=*/0.08f);
}

/// Its handler gives the feedback, and only when the tap leads somewhere.
Handle<UIButtonView> TapArea(Node& node) {
    const Handle<UIButtonView> button = AsButton(node);
    button->SetPlayAudioOnClick(false);
    button->SetHapticGroup(HapticGroups::None);
    return button;
}

} // namespace

Ref<HomeScreenView> HomeScreenView::Build(Node& parent) {
    Draft root(parent, "Home");
    auto& view = root->Add<HomeScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());

    // The background is a sibling of the body, not its child, so the safe area on the body does
    // not inset it.
    const auto background = FadeGroup(content, "Background");
    view._backgroundCanvasGroup = background;
    if (Reskinned()) {
        Sea(background);
    } else {
        BuildClassicBackground(background);
    }

    const auto body = Group(content, "Body");
    view._safeArea = body.Add<SafeArea>();
    view._safeArea->ConformBanner = true;
    // The stage leaves 220 units free at the bottom and 60 at the top. It is built before the
    // buttons so that they lie over it.
    view.BuildStage(Group(body, "Stage").Fill({.bottom = 220.f, .top = 60.f}));
    view.BuildButtons(body);
    // Waking comes after every handle is set; any earlier and OnWake would use empty button
    // handles.
    return root.Wake(view);
}

// Needs _backgroundCanvasGroup to be set already and, with the reskin, to hold a child named
// "Sea", since the glow is placed inside that child.
void HomeScreenView::BuildStage(Node& parent) {
    const bool isReskinned = Reskinned();
    const auto ground =
        Group(parent, "Ground").Size(isReskinned ? 819.f : 740.f).On(Anchor::Center, 0.f, isReskinned ? 0.f : -20.f);
    // The rank's wide strip lies behind the island, so that the crown's area, which moves onto the stadium's crown,
    // answers a press on the crown wherever the strip reaches.
    _rankClickButton = TapArea(Group(ground, "Rank").Size(600.f, 160.f).At(Anchor::Bottom, 0.f, 60.f).Hidden());
    _countryView = CountryView::Build(ground, UISortingOrder::MainScreens + 1, CharacterHeight);
    // The bar is a child of the stage and not of the ground, so the shift that ShowCountry gives
    // the country view does not carry it along.
    _countryProgressBarView = CountryProgressBarView::Build(parent);
    auto bar = Place(_countryProgressBarView->Owner());
    if (isReskinned) {
        Glow(*_backgroundCanvasGroup->Owner().Find("Sea"), Colors::White.WithAlpha(0.3f), 800.f)
            .On(Anchor::Center, 0.f, 80.f);
        _countryView->SetShadowColors(ReskinnedCountryShadow, ReskinnedSkinShadow);
        _countryView->SkinDisplay()->SetPose(ReskinnedPose);
        // With the pivot at the middle of the bottom edge, the height from
        // RefreshProgressBarPosition says where the bar's lower edge lies relative to the stage's
        // center.
        bar.On(Anchor::Center).GetRect().SetPivot({0.5f, 0.f});
    } else {
        _countryView->SetShadowColors(ClassicCountryShadow, ClassicSkinShadow);
        // This place is final for the classic look, as RefreshProgressBarPosition returns early
        // there.
        bar.At(Anchor::Top, 0.f, 170.f);
    }

    // The tap area hangs on the character's own node, so hiding the character in OnClose takes the
    // tap area with it.
    Node& character = _countryView->SkinDisplay()->Owner();
    _characterClickButton =
        TapArea(Group(character, "Character").Size(CharacterHeight).On(Anchor::Center, 0.f, CharacterHeight / 2.f));
    // Starts hidden and centered on the ground. ShowCountry activates it for the stadium, and
    // ShowStadium moves it under the crown.
    _crownClickButton = TapArea(Group(ground, "Crown").Size(160.f).On(Anchor::Center).Hidden());
    _xpParticles = Group(ground, "XpOrigin").Size(0.f).On(Anchor::Center);
}

void HomeScreenView::BuildButtons(Node& parent) {
    // Both sets are built, at different distances from the top, and InitMainMenuButtons later
    // leaves just one active.
    _regularMetaButtons = MainMenuMetaButtons::Build(parent, /*top=*/250.f);
    _chaptersMetaButtons = MainMenuMetaButtons::Build(parent, /*top=*/420.f);
    _eventButtonsGroupController = EventButtonsGroupController::Build(Group(parent, "Sides").Fill({.top = 400.f}));
    // The anchor has no size and marks a point 562 above the bottom, 180 higher than the start
    // button's point at 382.
    _ftuePanelAnchor = Group(parent, "FirstWeek").Size(0.f).On(Anchor::Bottom, 0.f, 562.f);
    _startRVController = StartRVController::Build(parent);

    const auto play = Group(parent, "Start").Size(0.f).On(Anchor::Bottom, 0.f, 382.f);
    HomePlayButtonView::Build(play);
    // The controller is added to the body and receives the button's node as a handle, so it is not
    // on the node it is given.
    _playButton = parent.Add<PlayButtonController>(Handle<Node>(play));
}

} // namespace Corvel
