/*
 * Builds the popup's node tree in code and hands the view the handles it works with later. The
 * root carries the view and holds a Content group, with the dimmer behind and the box in front,
 * where the carousel, the description and the two buttons sit. BuildSlide fills one page for each
 * entry of the slide table. Wake comes last, when the handles are set, so code that runs from then
 * on finds them filled.
 */
#include "online/lobby/promo/PartyPromoPopupView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "social/friends/invite/FriendInvitePopupController.h"
#include "ui/behaviours/PointerStateRelay.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"
#include "ui/widgets/RvIconView.h"

namespace Corvel {

using namespace Kit;

namespace {

struct Slide {
    const char* main;
    const char* left;
    const char* right;
    Tone tone;
};

// The order is that of the view's SlideTermKeys: the trophy comes third because the third text is
// "Win together!".
constexpr Slide Slides[] = {
    {"friends", "heart", "sparkles", Tones::Mint},
    {"gamepad", "paint", "swords", Tones::Neutral},
    {"trophy", "crown", "medal-gold", Tones::Reward},
};

// Each disc is added before the icon that lies on it, so that the icon is drawn on top.
void BuildSlide(const PagesWidget& pages, const Slide& slide) {
    const auto page = pages.AddPage("Slide");
    const auto stage = Tray(page).Fill(Insets::Sides(20.f, 0.f));
    Icon(stage, "particles/rays", 760.f)
        .On(Anchor::Center)
        .Tint(Colors::White.WithAlpha(0.6f))
        .GetNode()
        .Add<RotateView>(6.f);
    Disc(stage, slide.tone.face, 320.f).On(Anchor::Center);
    Icon(stage, slide.main, 230.f).On(Anchor::Center);
    // A side disc and its icon share one offset and have to move together. Taking 320 and 140 as
    // diameters, the centres must be 230 apart to clear each other; this offset gives about 238
    // and the right one about 246.
    Disc(stage, slide.tone.shade, 140.f).On(Anchor::Center, -220.f, -90.f);
    Icon(stage, slide.left, 96.f).On(Anchor::Center, -220.f, -90.f).Tilt(-12.f);
    Disc(stage, slide.tone.shade, 140.f).On(Anchor::Center, 220.f, 110.f);
    Icon(stage, slide.right, 96.f).On(Anchor::Center, 220.f, 110.f).Tilt(12.f);
}

} // namespace

Ref<PartyPromoPopupView> PartyPromoPopupView::Build(Node& parent) {
    Draft root(parent, "PartyPromo");
    Place(*root).Fill();
    auto& view = root->Add<PartyPromoPopupView>();
    const auto content = FadeGroup(root, "Content").Fill();
    view._content = content;
    const auto dimmer = Dimmer(content).Fill().Named("Background");
    // Added before the box so that it lies behind it and takes the presses that land outside.
    view._backgroundButton = AsButton(dimmer);

    const auto box = FadeGroup(content, "Popup").Size(940.f, 1300.f).On(Anchor::Center);
    view._popup = box;
    const auto panel = Panel(box).Fill();
    Ribbon(panel, "Multiplayer/pa_promo_title", Tones::Pink).Width(720.f).At(Anchor::Top, 0.f, -50.f);
    const auto close = Kit::CloseButton(panel);
    view._closeButton = close.GetNode();
    view._closeClick = close;

    // The 480 leaves room for the description and the buttons, which are placed from the panel's
    // bottom edge; raising them means raising this inset too.
    const auto pages = Pages(panel).Fill({40.f, 480.f, 40.f, 120.f});
    view._scrollSnap = pages;
    view._scrollPointerRelay = pages.GetNode().Add<PointerStateRelay>();
    for (const Slide& slide : Slides) {
        BuildSlide(pages, slide);
    }
    // Starts without text, as do both button labels: the words depend on the centred slide and on
    // the mode.
    view._slideDescriptionText = Title(panel, {}, Theme::HeadingText)
                                     .Size(820.f, 150.f)
                                     .At(Anchor::Bottom, 0.f, 315.f)
                                     .Tint(Tones::Special.face)
                                     .Named("Description");

    const auto addFriends = TextButton(panel, "AddFriends", {}, Tones::Go, ButtonSize::Large).WithIcon("friends");
    Place(addFriends.GetNode()).Width(700.f).At(Anchor::Bottom, 0.f, 80.f);
    PressOnEnter(addFriends.GetNode());
    view._addFriendsButton = addFriends;
    view._ctaLabel = addFriends.label;

    const auto unlock = TextButton(panel, "Unlock", {}, Tones::Reward, ButtonSize::Large).WithIcon("video");
    Place(unlock.GetNode()).Width(700.f).At(Anchor::Bottom, 0.f, 80.f);
    // One of the two stands at a time, and Enter presses it.
    PressOnEnter(unlock.GetNode());
    view._rvUnlockButton = unlock;
    view._unlockLabel = unlock.label;
    // The words above the buttons and on them keep Nastaliq's tall strokes off each other: the description inside its
    // own lines, a button's word inside its button's face, whose height it takes for that.
    view._slideDescriptionText->SetKeepsInkInside(true);
    // The loop works on copies, which is enough because a label refers to its node and the calls
    // act on that node.
    for (PlateButton button : {addFriends, unlock}) {
        button.label.Tall();
        button.label->SetKeepsInkInside(true);
    }
    view._rvIconView = unlock.icon.GetNode().Add<RvIconView>(unlock.icon.GetNode(), Handle<Node>{});

    // Built under the root and not under Content, so switching Content off does not hide the
    // invite popup with it.
    view._invitePopup = FriendInvitePopupController::Build(root);
    // The view sits on the root, so hiding Content leaves the view itself enabled.
    content.GetNode().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
