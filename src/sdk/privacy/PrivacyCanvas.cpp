/*
 * Holds the part of the privacy screens that doesn't depend on their layout: the switch state, the
 * choice of words, and the path from a button press to the task that a page returned.
 */
#include "sdk/privacy/PrivacyCanvas.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

// The age answer is not stored, so it is inferred: a granted consent implies it, as SetOverSixteen
// turns both switches off without it.
void PrivacyCanvas::SetConsent(PrivacyConsent consent) {
    _consent = consent;
    _isOverSixteen = consent.adsConsent || consent.analyticsConsent;
}

void PrivacyCanvas::Hide() {
    if (_page) {
        _page->SetActive(false);
        Destroy(_page);
    }
}

// A non-empty string from the service wins; otherwise "play", for example, is looked up as
// "Privacy/play".
std::string PrivacyCanvas::Words(std::string_view name) const {
    const Json& served = _texts[name];
    return served.IsString() && !served.AsString().empty() ? served.AsString()
                                                           : Localization::Translate(fmt::format("Privacy/{}", name));
}

void PrivacyCanvas::Offer(Button& button, PrivacyChoice choice) {
    // A copy, because whoever resumes opens the next page, which replaces the source.
    button.Clicked.Subscribe(this, [source = _choice, choice] { source.TrySetResult(choice); });
}

// Unticking the age box turns both switches off and locks them. Ticking it only unlocks them and
// grants nothing.
void PrivacyCanvas::SetOverSixteen(bool isOverSixteen) {
    _isOverSixteen = isOverSixteen;
    for (const Handle<Toggle>& each : {_adsSwitch, _analyticsSwitch}) {
        each->SetOn(each->IsOn() && isOverSixteen);
        each->SetInteractable(isOverSixteen);
    }
}

} // namespace Corvel::Sdk
