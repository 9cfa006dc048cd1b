/*
 * Builds the node tree of the classic chest's reveal and gives the view handles to the parts it
 * drives later. Two groups cover the same area: "Chest", shown from the start, and "Skin", hidden
 * until the reveal, with a flash as a separate child of the root. The two controllers at the top
 * describe the motion as keyframe tracks that find their nodes by name, so the names given in the
 * layout must match those in the tracks. No skin is known while this runs, so its name, mission
 * text and season colours are left blank here.
 */
#include "chests/popup/PowersChestClassicDiscoveryView.h"

#include "chests/popup/PowersChestPopupView.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/scene/CollectionView.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "skins/notifications/SkinUnlockNotificationView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"
#include "ui/motion/ShakeView.h"
#include "ui/texts/CircularTextLabel.h"

namespace Corvel {

using namespace Kit;

namespace {

// Shared by the chest's root and both its pictures, so that the closed and the open chest fill the
// same frame when they swap.
constexpr float ChestSize = 560.f;
constexpr float ClosedChestTremble = 10.f;
// Serves both as the radius and as the drop of the circle's centre below the label. The crown of
// the arch thus ends at -700 + 700 = 0, the label's own place, and a new radius bends the title
// without moving it.
constexpr float TitleArchRadius = 700.f;
constexpr float ClosedChestTremblesPerSecond = 3.f;
constexpr float CharacterHeight = 560.f;
constexpr Color Backdrop = Color::Hex(0x2FB89F);

// An empty track name means the animator's own node; "Closed" and "Open" are its two child
// pictures. On the trigger the model rocks 8 degrees to each side during the first second, shrinks
// to 0.85 at 0.9 s and swells to 1.25 at 1.1 s. The pictures swap at 1.05 s, in the middle of that
// swell, where the change shows least.
AnimatorController ChestStates() {
    return {.states = {
                {.name = "Closed",
                 .clip = {.tracks = {Animate::Active("Closed", {{0.f, 1.f}}), Animate::Active("Open", {{0.f, 0.f}})}}},
                {.name = "Open",
                 .when = {When::Trigger("Open")},
                 .clip = {
                     .tracks = {Animate::RotateZ(
                                    "", {{0.f, 0.f}, {0.2f, -8.f}, {0.4f, 8.f}, {0.6f, -8.f}, {0.8f, 8.f}, {1.f, 0.f}}),
                                Animate::Scale("", {{0.f, 1.f}, {0.9f, 0.85f}, {1.1f, 1.25f}, {1.3f, 1.f}}),
                                Animate::Active("Closed", {{0.f, 1.f}, {1.05f, 0.f}}),
                                Animate::Active("Open", {{0.f, 0.f}, {1.05f, 1.f}})}}}}};
}

// "Idle" has no clip, so the stand keeps its laid-out size until the trigger. It then starts at
// 0.4, overshoots to 1.1 and settles at 0.4 s, and the impact event is timed to that last key: if
// the keys move, the event must move with them.
AnimatorController PedestalStates() {
    return {.states = {{.name = "Idle"},
                       {.name = "ClassicDiscover",
                        .when = {When::Trigger("ClassicDiscover")},
                        .clip = {.tracks = {Animate::Scale("", {{0.f, 0.4f}, {0.25f, 1.1f}, {0.4f, 1.f}})},
                                 .events = {{0.4f, "DoSmallImpact"}}}}}};
}

} // namespace

Ref<PowersChestClassicDiscoveryView> PowersChestClassicDiscoveryView::Build(Node& parent, PowersChestPopupView& popup) {
    Draft root(parent, "ClassicDiscovery");
    Place(root).Fill();
    auto& view = root->Add<PowersChestClassicDiscoveryView>();
    view._powersChestPopupView = popup;
    view._backdrop = Box(root, Backdrop, 0.f).Fill();
    // A child of the root rather than of either group, so the rays stay behind both the chest and
    // the skin.
    Icon(root, "particles/rays", 1900.f).On(Anchor::Center, 0.f, 120.f).Tint(Colors::White.WithAlpha(0.12f));

    // The chest, until a tap opens it.
    const auto chest = Group(root, "Chest").Fill();
    // Title, model and prompt all hang under this node, so the whole chest stage can be switched
    // off at once.
    view._chestContent = chest;
    view._className = Title(chest, "Shop/ClassicChest", 110.f).Size(900.f, 150.f).At(Anchor::Top, 0.f, 260.f);
    // Arched over the chest, its middle where a straight title would stand.
    view._className->Owner().Add<CircularTextLabel>(TitleArchRadius, Vector2{0.f, -TitleArchRadius});
    const auto chestRoot = Group(chest, "ChestRoot").Size(ChestSize).On(Anchor::Center, 0.f, 80.f);
    view._chestRoot = chestRoot;
    const auto vfxBg = Icon(chestRoot, "particles/glow", 1100.f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.5f));
    view._vfxBg = vfxBg.GetNode();
    // The animator sits here and not on ChestRoot, so that its rocking and scaling leave the glow
    // and the rays around the chest alone.
    const auto model = Group(chestRoot, "Model").Fill();
    // The closed chest trembles, as if something inside wanted out.
    Icon(model, "chests/common", ChestSize)
        .On(Anchor::Center)
        .Tint(Color::Hex(0xB8FFF0))
        .Named("Closed")
        .Add<ShakeView>(ClosedChestTremble, ClosedChestTremblesPerSecond);
    // Starts hidden to agree with the animator's first state, which has "Closed" on and "Open"
    // off.
    Icon(model, "chests/common-open", ChestSize).On(Anchor::Center).Tint(Color::Hex(0xB8FFF0)).Named("Open").Hidden();
    view._chestAnimator = &model.GetNode().Add<Animator>(ChestStates());
    const auto vfx =
        Icon(chestRoot, "particles/rays", 1400.f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.45f)).Hidden();
    vfx->Owner().Add<RotateView>(-90.f);
    view._vfx = vfx.GetNode();
    // Hangs on the root, so switching off the chest group does not take the flash away with it.
    view._instantVfx = Box(root, Colors::White.WithAlpha(0.85f), 0.f).Fill().Named("Flash").Hidden().GetNode();
    view._tapToOpen = Title(chest, "TapToOpen", 72.f).Size(900.f, 100.f).At(Anchor::Bottom, 0.f, 360.f);

    // The skin, once it is out.
    const auto skin = FadeGroup(root, "Skin").Fill().Hidden();
    view._skinContent = skin;
    // The popup's blocker steps aside for the skin's buttons: this one keeps what lies behind out of reach meanwhile.
    const auto blocker = Box(skin, Colors::White.WithAlpha(0.f), 0.f).Fill().Named("Blocker");
    // The box has an alpha of 0 and draws nothing; being a raycast target is what makes it stop
    // presses. It is built before the buttons so that they lie above it.
    blocker->SetRaycastTarget(true);
    const auto top = Group(skin, "TopArea").Size(1080.f, 260.f).At(Anchor::Top, 0.f, 0.f);
    view._topArea = top.GetRect();
    // The season's band behind the title, shown only for its family's skins.
    const auto band = Box(top, Colors::White, 0.f).Fill().Named("Header").Hidden();
    // White to white is a neutral start; the band is hidden until it has a family's colours to
    // show.
    view._topAreaGradient = &band->Owner().Add<GradientEffect>(Colors::White, Colors::White, 0.f);
    // The two lines stack inside the 260 high area: 20 + 80 = 100, where the name begins, and 100
    // + 140 = 240.
    view._rarityLabel = Title(top, "Shop/ClassicChest", 64.f).Size(900.f, 80.f).At(Anchor::Top, 0.f, 20.f);
    view._skinName = Title(top, Literal({}), 110.f).Size(900.f, 140.f).At(Anchor::Top, 0.f, 100.f);
    // High enough that the stand clears the mission's hint below it.
    const auto pedestal = Group(skin, "Pedestal").Size(700.f, 700.f).On(Anchor::Center, 0.f, 40.f);
    Glow(pedestal, Colors::White.WithAlpha(0.6f), 900.f).On(Anchor::Center, 0.f, 120.f);
    Box(pedestal, Tones::Land.face, 120.f).Size(560.f, 150.f).On(Anchor::Bottom, 0.f, 40.f);
    view._pedestalAnimator = &pedestal.GetNode().Add<Animator>(PedestalStates());
    // Shares the node with the pedestal's animator, whose clip raises "DoSmallImpact".
    pedestal.GetNode().Add<SkinPopup::SkinAnimationListener>();
    // Does not play on enable, so showing the skin group alone does not set it off, and runs on
    // unscaled time, so a slowed or paused game does not hold it up. A streak covers from 1400 *
    // 0.4 = 560 to 2000 * 0.7 = 1400 units.
    ParticleEffect lines{.playOnEnable = false,
                         .unscaledTime = true,
                         .shape = ParticleShape::Ring(520.f),
                         .lifetime = {0.4f, 0.7f},
                         .speed = {1400.f, 2000.f},
                         .size = {60.f, 120.f},
                         .color = ParticleColor(Colors::White.WithAlpha(0.7f))};
    lines.sprite = "particles/streak";
    lines.facing = ParticleFacing::Velocity;
    lines.stretch = 0.05f;
    lines.bursts = {{24.f}};
    lines.colorOverLife = OverLife::FadeOut();
    view._speedLines = ParticleImage::Build(pedestal.GetNode(), "SpeedLines", lines);
    ParticleEffect clouds{.playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(160.f),
                          .lifetime = {0.6f, 1.f},
                          .speed = {150.f, 420.f},
                          .size = {120.f, 220.f},
                          .color = ParticleColor(Colors::White)};
    clouds.sprite = "particles/puff";
    clouds.bursts = {{14.f}};
    // Slows the puffs after their burst, so they billow near the stand instead of flying off like
    // the streaks.
    clouds.drag = 2.f;
    clouds.colorOverLife = OverLife::FadeOut();
    view._clouds = ParticleImage::Build(pedestal.GetNode(), "Clouds", clouds);
    const auto holder = Group(pedestal, "SkinHolder").Size(0.f).On(Anchor::Bottom, 0.f, 110.f);
    view._skinHolder = holder;
    // Sorted two steps above the popups, so that the character is drawn over this popup's own
    // graphics.
    view._skinDisplay = SkinDisplayView::Build(holder, UISortingOrder::Popups + 2, CharacterHeight);
    // The collection gets one slot for each family skin in the configuration, counted once, at
    // build time.
    const auto& family = FeatureManager::Configuration().Chapters.Config().FamilySkinsOrder;
    view._collection = CollectionView::Build(Group(skin, "Family").Size(900.f, 170.f).At(Anchor::Bottom, 0.f, 380.f),
                                             static_cast<int>(family.size()));
    view._collection->Owner().SetActive(false);
    const auto info = Group(skin, "MissionInfo").Fill();
    view._missionInfo = info;
    const auto mission =
        Box(info, Theme::Ink.WithAlpha(0.45f), 40.f).Size(860.f, 110.f).On(Anchor::Center, 0.f, -450.f).Hidden();
    view._missionContainer = mission.GetRect();
    // The skin comes of the mission, done: its words read as what the player did, not as what is left to do.
    Symbol(mission, "check", 64.f).Tint(Tones::Go.face).On(Anchor::Left, 52.f, 0.f);
    // Equal side margins keep the words clear of the check mark and still centred in the box.
    view._missionText =
        Title(mission, Literal({}), 44.f).Fill({.left = 96.f, .bottom = 16.f, .right = 96.f, .top = 16.f});

    const auto buttons = Group(skin, "Buttons").Size(900.f, 170.f).At(Anchor::Bottom, 0.f, 160.f);
    const auto next =
        TextButton(buttons, "Continue", "Chests/Continue", Tones::Go).Size(560.f, 160.f).On(Anchor::Center);
    // The revealed skin has no other way on, so Escape takes it as Enter does.
    PressOnEnter(next.GetNode());
    PressOnEscape(next.GetNode());
    view._button = next.GetNode().Get<UIButtonView>();
    // Takes the same strip as Continue, as the other choice of buttons. The pair needs 400 + 40 +
    // 400 = 840 of the 900 units.
    const auto both = Row(buttons, 40.f).Fill().Align(Anchor::Center).Named("UseButtons");
    view._useButtonContainer = both;
    const auto later =
        TextButton(both, "Later", "CharacterPowers/cp_ui_button_later", Tones::Neutral).Size(400.f, 160.f);
    // With two ways on, Escape goes to Later, so that backing out does not pick Use.
    PressOnEscape(later.GetNode());
    view._closeButton = later.GetNode().Get<UIButtonView>();
    view._useButton = TextButton(both, "Use", "CharacterPowers/cp_ui_button_use", Tones::Go)
                          .Size(400.f, 160.f)
                          .GetNode()
                          .Get<UIButtonView>();
    // Comes last, once the handles above are assigned, so the view does not wake with parts unset.
    return root.Wake(view);
}

} // namespace Corvel
