/*
 * Swaps a popup's content for a panel with a text field, and swaps it back on Hide. Each frame's
 * late update records whether the field has the focus, and the next update reads that to decide
 * whether Escape closes the panel.
 */
#include "ui/widgets/FieldPanel.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Theme.h"

namespace Corvel {
namespace {

constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;
constexpr Vector3 RefusalShake{18.f, 0.f, 0.f};
constexpr float ShakeSeconds = 0.4f;

} // namespace

void FieldPanel::Bind(Handle<Node> panel, Handle<Node> replaced, Handle<TextInput> field, Handle<Label> status) {
    _panel = panel;
    _replaced = replaced;
    _field = field;
    _status = status;
}

void FieldPanel::ShowPanel(std::string_view hintTerm) {
    Owner().SetActive(true);
    _replaced->SetActive(false);
    _field->SetTextWithoutNotify("");
    _field->Focus();
    // Forgets the focus of an earlier showing, which could otherwise let Escape close the panel
    // just opened.
    _wasTyping = false;
    Say(hintTerm);
    Tween::Scale(*_panel, 1.f, PopSeconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
}

void FieldPanel::Hide() const {
    Owner().SetActive(false);
    _replaced->SetActive(true);
}

void FieldPanel::Refuse(std::string_view term) const {
    ShowRefusal(*_status, *_panel, term);
}

void FieldPanel::Say(std::string_view term) const {
    _status->SetTerm(std::string(term));
    _status->SetColor(Kit::Theme::SoftInk);
}

void FieldPanel::ShowRefusal(Label& status, Node& panel, std::string_view term) {
    status.SetTerm(std::string(term));
    status.SetColor(Kit::Tones::Danger.shade);
    UIFeedback::Play(HapticGroups::UiFail, "Tap_Locked");
    // Ends a pop or shake still running, so that the new shake starts from the panel's resting
    // place and quick refusals do not push it aside.
    Tween::CompleteAll(panel);
    Tween::PunchPosition(panel, RefusalShake, ShakeSeconds).Unscaled();
}

void FieldPanel::OnUpdate() {
    // Uses last frame's focus because the same key press ends typing, and the field may have lost
    // the focus by now.
    if (_wasTyping && Input::WasKeyPressed(Key::Escape)) {
        Hide();
    }
}

void FieldPanel::OnLateUpdate() {
    _wasTyping = _field->HasFocus();
}

} // namespace Corvel
