/*
 * Builds the break popup with both of its halves, one for faster charging and one for growing, and
 * hands their parts to the view's handles. Sprites and texts that depend on the player are
 * placeholders until Initialize fills them in and picks the half to show. Wake comes last because
 * OnWake subscribes to the buttons and the decline view made here.
 */
#include "powers/breaktime/PowersBreakTimePopupView.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/NoThanksView.h"
#include "ui/widgets/RvLoadingImageView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float TrayHeight = 430.f;
constexpr float ClassDiscSize = 250.f;
// The sizes nest: the ring leaves 40 units around the 250 disc, and the glow, at 330 + 90 = 420,
// just fits the tray's height of 430.
constexpr float ChargeRingSize = 330.f;
// The ring's fill while the offer stands. Claiming sets it to 1, so the gap between the two is
// what the player sees being filled.
constexpr float ChargeShownBeforeBoost = 0.35f;
constexpr float ButtonWidth = 620.f;

/// The ring of the charge fills a little and falls back, as a charge that is slow.
AnimatorController ChargeIdle() {
    // The track finds its target by name, so it must match the "Class" disc in Build. It ends on
    // the scale it began with, which lets the loop repeat without a jump.
    return {.states = {{.name = "Idle",
                        .clip = {.loop = true,
                                 .tracks = {Animate::Scale("Class", {{0.f, 1.f}, {0.6f, 1.06f}, {1.2f, 1.f}})}}}}};
}

/// The grown drop breathes while it waits, and hops once when the reward is claimed.
AnimatorController SizeIdle() {
    // Both clips move the "Big" group made in Build. The hop does not loop: it takes 0.4 seconds,
    // ends at scale 1 and returns to Idle, which starts at 1 too.
    return {.states = {
                {.name = "Idle",
                 .clip = {.loop = true, .tracks = {Animate::Scale("Big", {{0.f, 1.f}, {0.7f, 1.05f}, {1.4f, 1.f}})}}},
                {.name = "Claimed",
                 .when = {When::Trigger("Claimed")},
                 .next = "Idle",
                 .clip = {.tracks = {Animate::Scale("Big", {{0.f, 1.f}, {0.15f, 1.25f}, {0.4f, 1.f}})}}}}};
}

Widget<Image> Clock(Node& tray) {
    return Icon(tray, "clock", 110.f).Named("Clock").At(Anchor::TopLeft, 24.f, 24.f);
}

/// The offer's one action: a video, with a sign that turns until one is ready.
Handle<Button> VideoButton(Node& column, std::string name, const Caption& caption) {
    // The icon is used twice: recoloured along with the label by the button's look, and handed to
    // the loading view. The view's OnWake later finds the UIButtonView on this same button's node.
    auto button = TextButton(column, std::move(name), caption, Tones::Reward).WithIcon("video").Shine();
    button.Width(ButtonWidth);
    Handle<UIButtonView>(button)->SetRvLook({.RecolorGraphics = {button.icon, button.label}});
    button.Add<RvLoadingImageView>(Handle<Button>(button), Handle<Image>(button.icon));
    return button;
}

Widget<Image> Checkmark(Node& tray) {
    // Starts hidden, and PopCheckmark activates it when the reward is claimed.
    return Symbol(tray, "check", 170.f).Named("Check").Tint(Tones::Go.face).On(Anchor::Center, 150.f, -110.f).Hidden();
}

} // namespace

Ref<PowersBreakTimePopupView> PowersBreakTimePopupView::Build(Node& parent) {
    Draft root(parent, "PowersBreakTime");
    auto& view = root->Add<PowersBreakTimePopupView>();
    Node& content = view.CreateContent(UITransitions::Popup());
    const auto noThanks = NoThanksView::Build(content);
    view._noThanksView = noThanks;
    // Looked up by name, so the node in NoThanksView has to keep the name "Decline".
    view._noThanksButton = noThanks->Owner().Find("Decline");
    PressOnEscape(*view._noThanksButton);
    view._noThanksLabel = Handle<Label>(&noThanks->LabelText());
    const auto popup = Popup(content, "BreakTime/Title", Tones::Special);
    popup.GetNode().SetAsLastSibling();
    // The words hang under the panel, as on the other offers.
    view._noThanksButton->SetParent(popup.GetNode(), /*keepWorldPose=*/false);
    Place(*view._noThanksButton).On(Anchor::Bottom, 0.f, -140.f);

    // Initialize searches this list for the character's class to find its colour and icon.
    for (const CharacterClass& shipped : CharacterClass::Shipped()) {
        view._classModels.push_back({shipped.ClassType, shipped.Color, shipped.Icon});
    }

    // Charging faster, for a character with powers.
    const auto charge = Column(popup, 30.f).Named("Charge").Wide();
    view._chargePopup = charge;
    const auto chargeTray = Tray(charge).Height(TrayHeight).Clip(Theme::Corner);
    view._overlayImage =
        Glow(chargeTray, Tones::Reward.face.WithAlpha(0.45f), ChargeRingSize + 90.f).On(Anchor::Center);
    const auto ring = Ring(chargeTray, ChargeRingSize, Tones::Reward).On(Anchor::Center);
    view._fillImage = ring.fill;
    view._fillImage->SetFillAmount(ChargeShownBeforeBoost);
    const auto classDisc = Disc(chargeTray, Colors::White, ClassDiscSize).Named("Class").On(Anchor::Center);
    view._classColor = classDisc;
    view._classIcons.push_back(Icon(classDisc, "classes/speed", 150.f).On(Anchor::Center));
    view._timerImages.push_back(Clock(chargeTray));
    const auto boost = Disc(chargeTray, Tones::Go.face, 150.f).Named("Boost").On(Anchor::Center, 180.f, -100.f);
    view._multiplierText = Title(boost, {}, 70.f).Fill();
    view._checkmark = Checkmark(chargeTray);
    view._animator = chargeTray.Add<Animator>(ChargeIdle());
    // The offer appears while the match is stopped, so the animation runs on unscaled time.
    view._animator->SetUnscaledTime(true);
    view._chargeDescription = Paragraph(charge, "BreakTime/ChargeDescription").Height(130.f);
    view._useButton = VideoButton(charge, "Use", "BreakTime/ChargeButton");

    // Growing, for a character without.
    const auto size = Column(popup, 30.f).Named("Size").Wide();
    view._sizePopup = size;
    const auto sizeTray = Tray(size).Height(TrayHeight).Clip(Theme::Corner);
    // The small and the big picture go into the same list, so both receive the player's skin and
    // differ only in size.
    view._sizeSkinImages.push_back(Icon(sizeTray, "mascot", 150.f).Named("Small").On(Anchor::Center, -190.f, -60.f));
    const auto big = Group(sizeTray, "Big").Size(270.f).On(Anchor::Center, 90.f, -10.f);
    view._sizeSkinImages.push_back(Icon(big, "mascot", 270.f).Fill());
    const auto arrow = Group(sizeTray, "Grow").Size(120.f).On(Anchor::Center, -70.f, 40.f);
    Symbol(arrow, "arrow-right", 110.f).Tint(Tones::Go.face).Fill();
    // The arrow between the two sizes, which Claimed hides once the growth has been won.
    view._sizeMultiplierTransform = arrow;
    // Each half adds its clock to the one list, so Claimed can hide them together.
    view._timerImages.push_back(Clock(sizeTray));
    view._sizeCheckmark = Checkmark(sizeTray);
    view._sizeAnimator = sizeTray.Add<Animator>(SizeIdle());
    view._sizeAnimator->SetUnscaledTime(true);
    Paragraph(size, "BreakTime/SizeDescription").Height(130.f);
    view._sizeButton = VideoButton(size, "Size", "BreakTime/SizeButton");
    return root.Wake(view);
}

} // namespace Corvel
