/*
 * Builds the code panel, hidden, and connects its controls to the view. Enter in the field and a
 * click on the button both lead to Redeem, while a change of the text goes to OnCodeChanged, which
 * turns the button on or off.
 */
#include "meta/offers/RedeemCodePanel.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// Limits the text as typed, before Normalize trims it, so outer spaces use up room. A configured
// code with more characters than this could not be entered in full.
constexpr int LongestCode = 24;

} // namespace

Ref<RedeemCodePanel> RedeemCodePanel::Build(Node& parent, Node& replaced) {
    const auto root = Group(parent, "CodePanel").Hidden();
    auto& view = root.Add<RedeemCodePanel>();
    const auto popup = Popup(root, "Codes/Title", Tones::Pink);
    popup.dimmer->SetAlpha(0.f);

    Icon(Tray(popup).Height(240.f), "ticket", 190.f);
    const Handle<TextInput> code = TextField(popup, "Code", "Codes/Placeholder");
    code->SetCharacterLimit(LongestCode);
    code->Submitted.Subscribe(&view, [&view](const std::string&) { view.Redeem(); });
    code->TextChanged.Subscribe(&view, &RedeemCodePanel::OnCodeChanged);
    view.Bind(popup, replaced, code, Note(popup, {}, 42.f));

    const PlateButton redeem = TextButton(popup, "Redeem", "Codes/Redeem").Width(480.f);
    const Handle<UIButtonView> redeemView = redeem;
    redeemView->Click.Subscribe(&view, &RedeemCodePanel::Redeem);
    // OnCodeChanged dereferences this handle, so it must be set before the first Show or change of
    // text.
    view._redeem = redeem;
    const Handle<UIButtonView> close = CloseButton(popup);
    close->Click.Subscribe(&view, &RedeemCodePanel::Hide);
    return view;
}

} // namespace Corvel
