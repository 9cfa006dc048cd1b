#include "meta/home/signin/EmailSignInPopupView.h"

#include "cloudsave/DataSavingMergeAccountsView.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

/// The longest address that the server takes.
constexpr int LongestAddress = 254;
constexpr int LongestPassword = 128;
constexpr int CodeDigits = 6;
constexpr float ButtonWidth = 560.f;

} // namespace

Ref<EmailSignInPopupView> EmailSignInPopupView::Build(Node& parent) {
    Draft root(parent, "EmailSignIn");
    auto& view = root->Add<EmailSignInPopupView>();
    Node& content = view.CreateContent(UITransitions::Popup());
    const auto popup = Popup(content, "SignIn/Title", Tones::Neutral);
    view._panel = popup;
    view._title = popup.ribbon.label;
    view._close = CloseButton(popup);
    Icon(Tray(popup).Height(180.f), "mail", 130.f);

    const auto address = Column(popup).Named("AddressPage");
    view._addressPage = address;
    Paragraph(address, "SignIn/Why", Theme::SmallText);
    view._address = TextField(address, "Address", "SignIn/AddressPlaceholder");
    view._address->SetCharacterLimit(LongestAddress);
    view._password = TextField(address, "Password", "SignIn/PasswordPlaceholder");
    view._password->SetCharacterLimit(LongestPassword);
    view._password->SetContent(InputContent::Password);
    const auto send = TextButton(address, "Send", "SignIn/Send").Width(ButtonWidth);
    PressOnEnter(send);
    view._send = send;

    const auto code = Column(popup).Named("CodePage");
    view._codePage = code;
    view._codeSent = Paragraph(code, {}, Theme::SmallText).Named("CodeSent");
    view._code = TextField(code, "Code", "SignIn/CodePlaceholder");
    view._code->SetCharacterLimit(CodeDigits);
    view._code->SetContent(InputContent::Integer);
    const auto verify = TextButton(code, "Verify", "SignIn/Verify").Width(ButtonWidth);
    PressOnEnter(verify);
    view._verify = verify;
    auto otherAddress = LinkButton(code, "OtherAddress", "SignIn/OtherAddress");
    // On the white panel the link's own colour, made for the dimmer, would hardly show.
    otherAddress.label.Tint(Tones::Neutral.shade);
    view._otherAddress = otherAddress;

    const auto signedIn = Column(popup).Named("SignedInPage");
    view._signedInPage = signedIn;
    view._signedInAs = Text(signedIn).Named("SignedInAs");
    Paragraph(signedIn, "SignIn/SignedInNote", Theme::SmallText);
    view._signOut = TextButton(signedIn, "SignOut", "Profile/SignOut", Tones::Neutral).Width(ButtonWidth);

    const auto offline = Column(popup).Named("OfflinePage");
    view._offlinePage = offline;
    view._offlineReason = Paragraph(offline, {}, Theme::SmallText).Named("Reason");

    view._status = Note(popup, {}, 38.f).Named("Status");
    view._merge = DataSavingMergeAccountsView::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
