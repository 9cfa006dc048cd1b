/*
 * Builds the privacy pages from the kit's widgets. A page that waits for the player follows one
 * order: OpenPage drops the old page and starts a fresh completion source, the parts are added to
 * the panel, Offer ties buttons to that source, and its task is returned. Offer copies the current
 * source, so it must come after OpenPage. Switches and the email field write to the canvas's
 * members as they change, so their values outlive the page and fill the next one.
 */
#include "sdk/privacy/PrivacyCanvas.h"

#include "engine/canvas/controls/Toggle.h"
#include "engine/data/Strings.h"
#include "engine/platform/Links.h"
#include "engine/text/Markup.h"
#include "engine/tween/Tween.h"
#include "sdk/QuorvinSettings.h"
#include "ui/kit/Kit.h"
#include "ui/texts/LabelHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Corvel::Sdk {

using namespace Kit;

namespace {

/// Above the boot screen, which waits for the answer.
constexpr int SortingOrder = 31000;
constexpr float TextSize = 44.f;
constexpr float OpeningScale = 0.85f;
constexpr float OpeningSeconds = 0.25f;

// The row is returned so that a caller can append a control after the words, as AddSwitches does;
// ShowLearnMore uses it as plain text with an icon.
Widget<LinearLayout> ChoiceRow(Node& panel, std::string_view art, const std::string& words) {
    const auto row = Row(panel);
    Icon(row, art, 84.f);
    Paragraph(row, Literal(words), TextSize).Align(Anchor::Left).Grow();
    return row;
}

/// The policy's link, in the blue that the game gives things to choose.
constexpr std::string_view LinkColor = "#2268C9";
constexpr float LinkHeight = 70.f;

/// What an address may not hold inside a quoted tag.
constexpr std::string_view Unquotable = "\"<>";

} // namespace

// Shared by the consent and settings pages. PrivacyManager shows the same page again once the
// player comes back from the one opened here.
void PrivacyCanvas::OfferLearnMore(Node& panel) {
    auto link = LinkButton(panel, "LearnMore", Literal(Words("more")));
    link.label.Tint(Tones::Neutral.shade);
    Offer(*link, PrivacyChoice::LearnMore);
}

Ref<PrivacyCanvas> PrivacyCanvas::Build(Node& parent) {
    const auto canvas = ScreenCanvas(parent, "Privacy");
    canvas->SetSortingOrder(SortingOrder);
    return canvas.Add<PrivacyCanvas>();
}

Node& PrivacyCanvas::OpenPage(std::string_view title) {
    // Must run while _page still refers to the old page, since the handle is overwritten below.
    Hide();
    // The old source may already hold the previous press, and a task taken from it would then be
    // complete before the player touched the new page.
    _choice = {};
    _page = Group(Owner(), "Page");
    // Keeps the text's name, not the translated words, so OpenPageTitle answers alike in every
    // language.
    _pageTitle = title;
    Node& panel = Popup(*_page, Literal(Words(title)), Tones::Neutral);
    // The panel grows from 85 percent to full size in a quarter of a second, slightly overshooting
    // on the way. Unscaled time keeps this independent of the game's time scale.
    panel.SetLocalScale(OpeningScale);
    Tween::Scale(panel, 1.f, OpeningSeconds).Ease(Ease::OutBack).Unscaled();
    return panel;
}

void PrivacyCanvas::AddParagraph(Node& panel, std::string_view name) const {
    // Even lines, so that a narrow window leaves no word alone under the sentence.
    Paragraph(panel, Literal(Words(name)), TextSize)->SetBalancedLines(true);
}

// Fills the switches from the members rather than from the stored consent. A player who ticked
// only the age box and went to read more finds it still ticked on return, because _isOverSixteen
// is kept apart from the two consents.
void PrivacyCanvas::AddSwitches(Node& panel) {
    const auto ageRow =
        ChoiceRow(panel, "shield", Words("pgpd_sixteen")).Pad({.left = Theme::Margin, .right = Theme::Margin});
    const Handle<Toggle> age = Checkbox(ageRow, "Age");
    const auto tray = Tray(panel);
    AsColumn(tray, Theme::Gap, Insets::All(Theme::Margin));
    _adsSwitch = Switch(ChoiceRow(tray, "video", Words("consent_advertising")), "Ads");
    _analyticsSwitch = Switch(ChoiceRow(tray, "chart", Words("consent_analytics")), "Analytics");

    // For each control the value is set before the handler is subscribed, so filling in the page
    // doesn't run the handlers.
    age->SetOn(_isOverSixteen);
    age->ValueChanged.Subscribe(this, &PrivacyCanvas::SetOverSixteen);
    _adsSwitch->SetOn(_consent.adsConsent);
    _adsSwitch->ValueChanged.Subscribe(this, [this](bool isOn) { _consent.adsConsent = isOn; });
    _analyticsSwitch->SetOn(_consent.analyticsConsent);
    _analyticsSwitch->ValueChanged.Subscribe(this, [this](bool isOn) { _consent.analyticsConsent = isOn; });
    // The age handler was not yet attached when the box was set, so its effect is applied by hand.
    // It uses both switch handles and so has to follow their assignment.
    SetOverSixteen(_isOverSixteen);
}

void PrivacyCanvas::AddPartners(Node& panel) const {
    // A copy, so that appending the analytics partners leaves the settings as they are.
    std::vector<PrivacyInfo> partners = QuorvinSettings::Get().AdvertisingPartners;
    std::ranges::copy(QuorvinSettings::Get().AnalyticsPartners, std::back_inserter(partners));
    Note(panel, Literal(Words(partners.empty() ? "no_partners" : "intro_partners")));
    if (partners.empty()) {
        return;
    }
    // The tray has a fixed height and its content scrolls, so a long list of partners doesn't
    // stretch the popup.
    const auto list = ScrollColumn(Tray(panel).Height(380.f), Theme::Gap, Insets::All(Theme::Gap));
    for (const PrivacyInfo& partner : partners) {
        const auto link =
            TextButton(list.content, partner.Name, Literal(partner.Name), Tones::Neutral, ButtonSize::Small).Wide();
        // The address is captured by value, because the local list is gone by the time the button
        // is pressed.
        link->Clicked.Subscribe([url = partner.PrivacyPolicyUrl] { Links::Open(url); });
    }
}

// Has no close button: the task ends with Confirm or LearnMore, which lets AskConsent loop until
// the player confirms. Enter confirms the switches as they stand.
Task<PrivacyChoice> PrivacyCanvas::ShowConsent() {
    Node& panel = OpenPage("title");
    AddParagraph(panel, "intro_thanks");
    AddSwitches(panel);
    Note(panel, Literal(Words("outro_thanks")))->SetBalancedLines(true);
    const auto play = TextButton(panel, "Play", Literal(Words("play")));
    PressOnEnter(play);
    Offer(*play, PrivacyChoice::Confirm);
    OfferLearnMore(panel);
    return _choice.GetTask();
}

// The switches change Consent() at once, even if the player then closes the page. A caller has to
// look at the choice before taking the values over, as OpenPrivacySettings does.
Task<PrivacyChoice> PrivacyCanvas::ShowSettings() {
    Node& panel = OpenPage("data_sharing");
    Offer(*CloseButton(panel), PrivacyChoice::Close);
    AddParagraph(panel, "data_sharing_subtitle");
    AddSwitches(panel);
    // Two requests share a row, whose halves are narrow for "Ma’lumotlarimni o‘chirish" or "Διαγραφή των δεδομένων
    // μου": each keeps to one line while it reads there, and takes a second rather than shrink past that.
    const auto requests = Row(panel);
    const auto request = [this, &requests](std::string name, std::string_view words, const Tone& tone) -> Button& {
        PlateButton button = TextButton(requests, std::move(name), Literal(Words(words)), tone, ButtonSize::Small);
        button.label->SetWrapping(true);
        button.label->SetWrapsBelow(Theme::LeastText);
        button.label->SetBalancedLines(true);
        return *button.Grow();
    };
    Offer(request("Access", "access_data", Tones::Neutral), PrivacyChoice::AccessData);
    Offer(request("Delete", "delete_data", Tones::Danger), PrivacyChoice::DeleteData);
    const auto confirm = TextButton(panel, "Confirm", Literal(Words("confirm")));
    PressOnEnter(confirm);
    Offer(*confirm, PrivacyChoice::Confirm);
    OfferLearnMore(panel);
    return _choice.GetTask();
}

Task<PrivacyChoice> PrivacyCanvas::ShowLearnMore() {
    Node& panel = OpenPage("title2");
    AddParagraph(panel, "intro2");
    ChoiceRow(panel, "gamepad", Words("game"));
    ChoiceRow(panel, "video", Words("ads"));
    ChoiceRow(panel, "warning", Words("bug"));
    Divider(panel);
    AddPartners(panel);
    // The policy's address comes from the service alone, with no text of the game to fall back on,
    // so the link is left out when it is missing.
    if (const Json& policy = _texts["privacy_policy_url"]; policy.IsString()) {
        // The words stand between tags and the address inside a quoted attribute, so each is
        // escaped in its own way before both go into the markup.
        const std::string words = Markup::Literal(Words("privacy_policy"));
        Text(panel,
             Literal(fmt::format("<link=\"{}\"><color={}>{}</color></link>",
                                 Strings::EscapeUrl(policy.AsString(), Unquotable), LinkColor, words)),
             TextSize)
            .Named("Policy")
            .Height(LinkHeight)
            .Add<HyperLinkOpener>();
    }
    const auto back = TextButton(panel, "Back", Literal(Words("back")), Tones::Neutral);
    PressOnEscape(back);
    Offer(*back, PrivacyChoice::Close);
    return _choice.GetTask();
}

Task<PrivacyChoice> PrivacyCanvas::ShowDataRequest(DataRequest request) {
    const bool isDeletion = request == DataRequest::Delete;
    Node& panel = OpenPage(isDeletion ? "delete_data" : "access_data");
    Offer(*CloseButton(panel), PrivacyChoice::Close);
    AddParagraph(panel, isDeletion ? "intro_delete" : "intro4");
    const auto field = TextField(panel, "Email", Literal(Words("email")));
    // Puts back what was typed before, so after the invalid_email message the player can correct
    // the address instead of typing it again.
    field->SetText(_email);
    // Only the stored copy is trimmed, so spaces around the address reach neither the validity
    // check nor the service, and the field isn't rewritten during typing.
    field->TextChanged.Subscribe(this, [this](const std::string& text) { _email = Strings::Trim(text); });
    Offer(*TextButton(panel, "Send", Literal(Words("send")), isDeletion ? Tones::Danger : Tones::Go),
          PrivacyChoice::Confirm);
    return _choice.GetTask();
}

Task<PrivacyChoice> PrivacyCanvas::ShowMessage(std::string_view title, std::string_view message) {
    Node& panel = OpenPage(title);
    AddParagraph(panel, message);
    // Its one way on, so either key takes it.
    const auto close = TextButton(panel, "Close", Literal(Words("close")), Tones::Neutral);
    PressOnEnter(close);
    PressOnEscape(close);
    Offer(*close, PrivacyChoice::Close);
    return _choice.GetTask();
}

// Offers no button and returns no task, so the page stays until another replaces it or Hide is
// called. RequestData replaces it with the result message.
void PrivacyCanvas::ShowLoading() {
    Icon(OpenPage("sending"), "hourglass", 200.f);
}

} // namespace Corvel::Sdk
