/*
 * Each frame the focused text field and the use of a pad decide whether the panel is up. While it
 * is, a key's press goes by its index to Press, which types the character of the current layer
 * into the field, and ShowTyped copies the field's text back onto the panel. Hiding forgets the
 * field, so a press that comes afterwards types nothing.
 */
#include "ui/kit/parts/PadKeyboard.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/kit/Theme.h"

#include <cctype>

namespace Corvel::Kit {
namespace {

Handle<PadKeyboard> instance;
/// It rises this far, in canvas units, as it shows.
constexpr float RiseHeight = 90.f;
constexpr float RiseSeconds = 0.15f;

// Works byte by byte, so digits and signs come back unchanged. The cast matters because toupper is
// undefined for a negative char.
std::string Raised(std::string character) {
    for (char& letter : character) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return character;
}

} // namespace

PadKeyboard* PadKeyboard::Current() {
    return instance.Get();
}

void PadKeyboard::Remember(PadKeyboard& keyboard) {
    instance = keyboard;
}

Node* PadKeyboard::Showing() {
    return instance && instance->_panel && instance->_panel->ActiveSelf() ? instance->_panel.Get() : nullptr;
}

Node* PadKeyboard::FirstKey() {
    return instance ? instance->_firstKey.Get() : nullptr;
}

void PadKeyboard::OnUpdate() {
    Remember(*this);
    TextInput* field = TextInput::Focused();
    if (field && Input::IsPadInUse()) {
        Show(*field);
    } else if (_panel->ActiveSelf()) {
        Hide();
    }
    // An active panel here means that Show ran in this same update, so ShowTyped can use _field
    // without a check.
    if (_panel->ActiveSelf()) {
        ShowTyped();
    }
}

void PadKeyboard::OnDisable() {
    Hide();
}

void PadKeyboard::Show(TextInput& field) {
    // OnUpdate calls this every frame; without the early return, the layer would fall back to
    // Lower each time and Shift would never hold. Another field taking the focus does get past it,
    // and starts on Lower without a new rise.
    if (_field.Get() == &field && _panel->ActiveSelf()) {
        return;
    }
    const bool wasShowing = _panel->ActiveSelf();
    _field = field;
    SetLayer(Layer::Lower);
    _panel->SetActive(true);
    TextInput::SetKeysOnScreen(true);
    if (!wasShowing) {
        // A rise still running is finished first, so that the position read below is the resting
        // place. Read halfway, it would become the new rest, and the panel would settle lower than
        // before.
        Tween::KillAll(*_panel, /*complete=*/true);
        RectTransform& rect = RectTransform::Of(*_panel);
        const Vector2 rest = rect.AnchoredPosition();
        rect.SetAnchoredPosition(rest - Vector2{0.f, RiseHeight});
        Tween::AnchoredMoveY(rect, rest.y, RiseSeconds).Ease(Ease::OutBack).Unscaled().Target(*_panel);
    }
}

void PadKeyboard::Hide() {
    _field = {};
    if (_panel) {
        _panel->SetActive(false);
    }
    TextInput::SetKeysOnScreen(false);
}

void PadKeyboard::Press(std::size_t key) {
    if (!_field) {
        return;
    }
    const Key& pressed = _keys[key];
    // The key with "q" and "!" types "!" on Signs, "Q" on Upper and "q" on Lower. Only Upper ends
    // with the press; Signs stays.
    _field->Type(_layer == Layer::Signs   ? pressed.sign
                 : _layer == Layer::Upper ? Raised(pressed.lower)
                                          : pressed.lower);
    // A capital starts a name, as a phone's keyboard has it.
    if (_layer == Layer::Upper) {
        SetLayer(Layer::Lower);
    }
}

void PadKeyboard::SetLayer(Layer layer) {
    _layer = layer;
    for (const Key& key : _keys) {
        key.label->SetText(layer == Layer::Signs ? key.sign : layer == Layer::Upper ? Raised(key.lower) : key.lower);
    }
    // Names the layer that the key leads to, not the one that shows.
    _signs->SetText(layer == Layer::Signs ? "abc" : "#+=");
}

/// The field may lie under the keys: the panel shows what it holds, as the field shows it.
void PadKeyboard::ShowTyped() {
    const bool isEmpty = _field->Text().empty();
    const Handle<Label> placeholder = _field->Placeholder();
    const std::string& shown = isEmpty && placeholder ? placeholder->Text() : _field->GetLabel().Text();
    if (_typed->Text() != shown) {
        _typed->SetText(shown);
    }
    _typed->SetColor(isEmpty ? Theme::SoftInk : Theme::Ink);
}

} // namespace Corvel::Kit
