#include "social/friends/invite/FriendInvitePopupController.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelWidth = 900.f;
constexpr float SideInset = 54.f;
constexpr float QrSide = 480.f;
/// Below the middle, so that on a phone's screen a friend's banner, which slides in at the top, leaves the title clear.
constexpr float CardDrop = 50.f;
/// The link under the code, on one line: it runs to some 300 characters, which the code and the share button carry
/// whole.
constexpr float LinkText = 36.f;
constexpr float LinkHeight = 60.f;
/// A link's blue, on the white card.
constexpr Color MailInk = Color::Hex(0x2268C9);

} // namespace

Ref<FriendInvitePopupController> FriendInvitePopupController::Build(Node& parent) {
    // Hidden until the player asks to add friends; it lies over the whole view that holds it.
    Draft root(parent, "InvitePanel");
    auto& panel = Place(root).Fill().Add<FriendInvitePopupController>();
    panel._canvasGroup = root->Add<CanvasGroup>();
    const auto dimmer = Dimmer(root);
    panel._closeButtons.emplace_back(AsButton(dimmer));

    auto card = Card(root).Named("Content").Width(PanelWidth).On(Anchor::Center, 0.f, -CardDrop);
    AsColumn(card, 30.f, Insets::Sides(SideInset, 60.f));
    card.HugHeight();
    panel._content = card;
    Ribbon(card, "Multiplayer/fl_invite_title", Tones::Special).On(Anchor::Top, 0.f, 0.f);
    panel._closeButtons.emplace_back(CloseButton(card));
    Space(card, 24.f);
    panel._body = Paragraph(card, "Multiplayer/fl_invite_body", 44.f);

    const auto frame = Tray(card).Named("QrFrame").Size(QrSide + 40.f);
    panel._qrCode = Picture(frame).Size(QrSide).On(Anchor::Center);
    panel._linkLabel = Text(card, {}, LinkText).Named("Link").Tint(Theme::SoftInk).Height(LinkHeight).Wide();
    panel._linkRoom = {PanelWidth - 2.f * SideInset, LinkHeight};

    panel._mainButton = TextButton(card, "Share", "Multiplayer/fl_share_cta", Tones::Go, ButtonSize::Large)
                            .WithIcon("share")
                            .Width(620.f);
    auto mail = LinkButton(card, "Mail", "Multiplayer/fl_share_mail");
    mail.label.Tint(MailInk);
    panel._mailButton = mail->Owner().Get<UIButtonView>();
    auto help = LinkButton(card, "Help", "Settings/Help");
    help.label.Tint(MailInk);
    panel._helpButton = help->Owner().Get<UIButtonView>();
    help->Owner().SetActive(false);
    Ref<FriendInvitePopupController> built = root.Wake(panel);
    built->Owner().SetActive(false);
    return built;
}

} // namespace Corvel
