/*
 * Builds the invite popup's node tree for both looks and hands the parts that change to the view's
 * handles. The reskinned look differs in its tones, a gold tray with turning rays, and the flag
 * that the view's own methods read. Buttons are wired here, and the view is woken once everything
 * is in place.
 */
#include "meta/home/invite/FakeInvitePopupView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/NoThanksView.h"

namespace Corvel {

using namespace Kit;

namespace {

/// A full turn in 20 seconds.
constexpr float RaysDegreesPerSecond = 18.f;

void AddRays(Node& tray) {
    const auto rays = Icon(tray, "particles/rays", 760.f).Tint(Colors::White.WithAlpha(0.55f)).On(Anchor::Center);
    rays.Add<RotateView>(RaysDegreesPerSecond, Axis::Back);
}

} // namespace

Ref<FakeInvitePopupView> FakeInvitePopupView::BuildLook(Node& parent, bool isReskinned) {
    Draft root(parent, "Invite");
    auto& view = root->Add<FakeInvitePopupView>();
    // Set before Wake, since OnOpen and ShowCount depend on it.
    view._isReskinned = isReskinned;
    Node& content = view.CreateContent(UITransitions::Popup());
    const auto popup = Popup(content, "Invite/Title", isReskinned ? Tones::Special : Tones::Neutral);

    const auto noThanks = NoThanksView::Build(content);
    noThanks->UseUnifiedDelay = true;
    // Declining closes the popup directly, without the choice that CloseButtonClicked makes.
    noThanks->Click.Subscribe(&view, &FakeInvitePopupView::Close);
    // The decline view was added after the panel, so the panel is moved back to the end to be
    // drawn over it.
    popup.GetNode().SetAsLastSibling();

    auto tray = Tray(popup).Height(380.f);
    // The rays are 760 across in a tray 380 high, so the tray has to clip them.
    if (isReskinned) {
        AddRays(tray.Tint(Theme::Gold).Clip(Theme::Corner));
    }
    // Icon and amount share this group, so the wiggle moves them as one; the check mark hangs on
    // the tray and stays still.
    const auto reward = Group(tray, "Reward").Size(290.f).On(Anchor::Center, 0.f, 10.f);
    view._reward = reward;
    view._rewardImage = Icon(reward, {}).Fill();
    view._currencyAmountText = Title(reward, {}, 84.f).On(Anchor::Bottom, 0.f, 10.f);
    // Hidden until Celebrate pops it in.
    view._doneMark = Symbol(tray, "check", 150.f).Tint(Tones::Go.face).On(Anchor::Center, 160.f, -90.f).Hidden();

    Paragraph(popup, "Invite/Description");
    const auto bar = Bar(popup, isReskinned ? Tones::Special : Tones::Neutral, Ground::Panel, 72.f);
    view._fillBar = bar.fill;
    view._textCount = bar.label;

    const auto invite = TextButton(popup, "Share", "Invite/Button").WithIcon("link").Width(600.f);
    const auto close = CloseButton(popup);
    view._inviteButton = invite;
    view._closeButton = close;
    Handle<UIButtonView>(invite)->Click.Subscribe(&view, &FakeInvitePopupView::InviteButtonClicked);
    Handle<UIButtonView>(close)->Click.Subscribe(&view, &FakeInvitePopupView::CloseButtonClicked);

    // The words are the panel's last row, in ink: hung under it, they fell on home's World switch on a tall screen.
    const Handle<Node> words = noThanks->Owner().Find("Decline");
    // Done after the other rows exist, so that the words end up last. The old world pose is
    // dropped to let them take their place inside the panel.
    words->SetParent(popup.GetNode(), /*keepWorldPose=*/false);
    words->SetAsLastSibling();
    words->Find("Label")->Get<Label>()->SetColor(Theme::SoftInk);
    return root.Wake(view);
}

} // namespace Corvel
