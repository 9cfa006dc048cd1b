#include "meta/home/settings/ServerPanel.h"

#include "engine/canvas/controls/TextInput.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// A server's link: its address, a key of 32 characters and a fingerprint of 64, with room to spare.
constexpr int LongestAddress = 400;
/// The game's own server's link, on one line across the panel: the button copies it whole.
constexpr float LinkText = 32.f;
constexpr float LinkHeight = 48.f;
constexpr float LinkWidth = 740.f;

} // namespace

Ref<ServerPanel> ServerPanel::Build(Node& parent, Node& replaced) {
    const auto root = Group(parent, "ServerPanel").Hidden();
    auto& view = root.Add<ServerPanel>();
    const auto popup = Popup(root, "Server/Title", Tones::Neutral);
    popup.dimmer->SetAlpha(0.f);

    const auto globe = Tray(popup).Named("Globe").Height(150.f);
    Icon(globe, "world", 110.f);
    view._globe = globe;
    view._current = Note(popup, {}, 44.f).Named("Current");
    view._fingerprint = Note(popup, {}, 36.f).Named("Fingerprint");
    view._fingerprint->SetBalancedLines(true);
    view._away = Note(popup, "Server/Unreachable", 40.f).Named("Away").Tint(Tones::Danger.shade);

    auto own = Tray(popup).Named("Own");
    AsColumn(own, 12.f, Insets::Sides(36.f, 28.f));
    own.HugHeight();
    view._own = own;
    view._ownNote = Note(own, {}, 38.f).Named("Note");
    view._ownNote->SetBalancedLines(true);
    view._ownLink = Text(own, {}, LinkText).Named("Link").Tint(Theme::SoftInk).Height(LinkHeight).Wide();
    view._ownLinkRoom = {LinkWidth, LinkHeight};
    const auto copy = TextButton(own, "Copy", "Server/CopyLink", Tones::Neutral).WithIcon("copy").Width(540.f);
    Handle<UIButtonView>(copy)->Click.Subscribe(&view, &ServerPanel::CopyOwnLink);

    const Handle<TextInput> address = TextField(popup, "Address", "Server/Placeholder");
    address->SetCharacterLimit(LongestAddress);
    address->Submitted.Subscribe(&view, [&view](const std::string&) { view.Connect(); });
    address->TextChanged.Subscribe(&view, &ServerPanel::OnAddressChanged);
    const auto status = Note(popup, {}, 38.f).Named("Status");
    status->SetBalancedLines(true);
    view.Bind(popup, replaced, address, status);

    // The two answers share the row, and one alone takes it whole. They are long phrases in many languages ("Retour à
    // mon serveur", "O‘sha yerda o‘ynash"): each keeps to one line while it reads there ("العب هناك"), takes a second
    // rather than shrink past that, and shrinks a little rather than take a third ("Πίσω στον διακομιστή μου"). They
    // share the row evenly, as on the update wall.
    const auto buttons = Row(popup, 24.f);
    const auto useDefault = TextButton(buttons, "Default", "Server/Default", Tones::Neutral).Grow();
    useDefault.label->SetWrapping(true);
    useDefault.label->SetWrapsBelow(Theme::LeastText);
    useDefault.label->SetBalancedLines(true);
    Handle<UIButtonView>(useDefault)->Click.Subscribe(&view, &ServerPanel::UseDefault);
    view._defaultButton = useDefault;
    const PlateButton connect = TextButton(buttons, "Connect", "Server/Connect").Grow();
    connect.label->SetWrapping(true);
    connect.label->SetWrapsBelow(Theme::LeastText);
    connect.label->SetBalancedLines(true);
    Handle<UIButtonView>(connect)->Click.Subscribe(&view, &ServerPanel::Connect);
    view._connect = connect;
    const Handle<UIButtonView> close = CloseButton(popup);
    close->Click.Subscribe(&view, &ServerPanel::Hide);
    return view;
}

} // namespace Corvel
