/*
 * Builds the node tree of the e-mail sign-in popup and hands its parts to the view through the
 * view's handles. The address, code, signed-in, offline and working pages are sibling columns in
 * one popup, and ShowPage later leaves one of them active. The title, close button and status line
 * sit outside the columns, so they serve whichever page is up. The view is woken last, once its
 * handles are filled.
 */
#include "meta/home/signin/EmailSignInPopupView.h"

#include "cloudsave/DataSavingMergeAccountsView.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

/// The longest address that the server takes.
constexpr int LongestAddress = 254;
constexpr int LongestPassword = 128;
// Only caps the typing: Verify refuses an empty code, but passes a shorter one on for the server
// to judge.
constexpr int CodeDigits = 6;
constexpr float ButtonWidth = 560.f;
/// Clockwise, half a turn a second.
constexpr float WorkingDegreesPerSecond = 180.f;

Widget<TextInput> Field(Node& page, std::string name, const Caption& placeholder, int limit,
                        InputContent content = InputContent::Any) {
    auto field = TextField(page, std::move(name), placeholder);
    field->SetCharacterLimit(limit);
    field->SetContent(content);
    return field;
}

/// The page's button that Enter also presses.
PlateButton SendButton(Node& page, std::string name, const Caption& caption) {
    auto button = TextButton(page, std::move(name), caption).Width(ButtonWidth);
    PressOnEnter(button);
    return button;
}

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
    view._address = Field(address, "Address", "SignIn/AddressPlaceholder", LongestAddress);
    view._password = Field(address, "Password", "SignIn/PasswordPlaceholder", LongestPassword, InputContent::Password);
    const auto send = SendButton(address, "Send", "SignIn/Send");
    view._send = send;
    // Kept apart from the button because ShowSendText swaps the caption as the password field
    // fills or empties.
    view._sendText = send.label;

    const auto code = Column(popup).Named("CodePage");
    view._codePage = code;
    // Starts empty: AskForCodeAsync writes the address into it before it shows the page.
    view._codeSent = Paragraph(code, {}, Theme::SmallText).Named("CodeSent");
    view._code = Field(code, "Code", "SignIn/CodePlaceholder", CodeDigits, InputContent::Integer);
    view._verify = SendButton(code, "Verify", "SignIn/Verify");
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

    const auto working = Column(popup).Named("WorkingPage").Height(150.f);
    view._workingPage = working;
    // The cloud is white, as on the shop's prices: it turns on a disc of the popup's colour.
    const auto disc = Disc(working, Tones::Neutral.face, 140.f).On(Anchor::Center);
    // The minus sign makes the turn clockwise; at 180 degrees a second, a whole turn takes two
    // seconds.
    Icon(disc, "loading-cloud", 96.f)
        .On(Anchor::Center)
        .Named("Spinner")
        .Add<LoadingRotation>(Vector3{0.f, 0.f, -WorkingDegreesPerSecond});

    view._status = Note(popup, {}, 38.f).Named("Status");
    // Hangs from the content, not from a page, so switching pages does not hide it; the view
    // closes it by itself.
    view._merge = DataSavingMergeAccountsView::Build(content);
    // Must stay last: OnWake subscribes to the buttons and fields through the handles set above.
    return root.Wake(view);
}

} // namespace Corvel
