/*
 * Edits one line of UTF-8 text, with the caret kept as a byte offset. While the field has the
 * focus, `OnUpdate` first lets `Edit` turn the frame's keys, paste and typed text into changes,
 * then either ends the editing or places the caret. `ShowText` copies the text to the label, and
 * the caret and clicks are placed by that label's layout, so a change of text must be followed by
 * it. The handle `focused` is shared by all fields, so that one at a time has the focus.
 */
#include "engine/canvas/controls/TextInput.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/data/Utf.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr float BlinkPeriod = 1.f;
constexpr float CaretWidth = 5.f;
constexpr float SelectionAlpha = 0.35f;

Handle<TextInput> focused;
bool keysOnScreen = false;

std::size_t CountPoints(std::string_view text) {
    return Utf::ToCodePoints(text).size();
}

bool IsDigit(char32_t point) {
    return point >= U'0' && point <= U'9';
}

bool IsLetter(char32_t point) {
    return (point >= U'a' && point <= U'z') || (point >= U'A' && point <= U'Z');
}

/// A key of the keyboard, which takes the keys on the screen away, is the field's at once.
bool AreKeysOnScreen() {
    return keysOnScreen && Input::IsPadInUse();
}

bool IsControl(char32_t point) {
    // Besides the ASCII controls, this refuses 0x7F to 0x9F and the replacement character that
    // stands for undecodable bytes.
    return point < U' ' || (point >= 0x7F && point < 0xA0) || point == Utf::Replacement;
}

} // namespace

// The caret's size is kept because `ShowCaret` stretches the caret over a selection and must
// restore it afterwards.
TextInput::TextInput(Label& label, RectTransform& caret) : _label(label), _caret(caret), _caretSize(caret.SizeDelta()) {
    label.SetRichText(false);
    // A link or an address typed in a language that reads from the right shows its start, as it does elsewhere.
    label.SetAlignsWithText(true);
    caret.Owner().SetActive(false);
}

void TextInput::SetText(std::string_view text) {
    if (text != _text) {
        SetTextWithoutNotify(text);
        TextChanged.Raise(_text);
    }
}

void TextInput::SetTextWithoutNotify(std::string_view text) {
    _text = text;
    _isAllSelected = false;
    // The old offset could lie beyond the new text or inside one of its characters, so the caret
    // goes to the end.
    _caretOffset = _text.size();
    ShowText();
}

void TextInput::SetPlaceholder(Label& placeholder) {
    _placeholder = placeholder;
    ShowText();
}

void TextInput::SetContent(InputContent content) {
    _content = content;
    ShowText();
}

TextInput* TextInput::Focused() {
    return focused.Get();
}

void TextInput::Focus() {
    if (_hasFocus || !CanInteract()) {
        return;
    }
    // The old field lets go first: its `Unfocus` empties `focused` and turns text entry off, which
    // would undo the lines below if it ran after them.
    if (focused) {
        focused->Unfocus();
    }
    focused = *this;
    _hasFocus = true;
    _focusFrame = Time::FrameCount();
    _textAtFocus = _text;
    _caretOffset = _text.size();
    _isAllSelected = false;
    Input::SetTextEntry(true);
    Selected.Raise();
}

void TextInput::Unfocus() {
    // The flag is cleared before anything is raised, so a listener of `EditEnded` that calls this
    // again does not raise it twice.
    if (!std::exchange(_hasFocus, false)) {
        return;
    }
    focused = {};
    _isAllSelected = false;
    Input::SetTextEntry(false);
    if (_caret) {
        _caret->Owner().SetActive(false);
        _label->GetRectTransform().SetAnchoredPosition(Vector2{0.f});
    }
    EditEnded.Raise(_text);
}

void TextInput::SetKeysOnScreen(bool onScreen) {
    keysOnScreen = onScreen;
}

void TextInput::Type(std::string_view typed) {
    const std::string before = _text;
    _isAllSelected = false;
    Insert(typed);
    // Restarts the blink in its visible half, so that the caret shows while typing goes on.
    _blinkSeconds = 0.f;
    ShowChange(before);
}

void TextInput::EraseBack() {
    const std::string before = _text;
    _isAllSelected = false;
    Erase(Before(_caretOffset), _caretOffset);
    _blinkSeconds = 0.f;
    ShowChange(before);
}

void TextInput::Submit() {
    if (_hasFocus) {
        Submitted.Raise(_text);
        Unfocus();
    }
}

void TextInput::OnPointerClick(PointerEvent& event) {
    // The click that takes the field leaves the caret after the text it keeps, as a key's does, so that what is typed
    // next goes on from there; a click in the field that already has it moves the caret.
    const bool hadFocus = _hasFocus;
    Focus();
    _isAllSelected = false;
    // A password's label holds one star for each code point, so an offset in it is not a byte
    // offset in the text.
    if (hadFocus && _hasFocus && _content != InputContent::Password) {
        _caretOffset = std::min(_label->Layout().OffsetAt(event.LocalPoint(_label->Owner())), _text.size());
    }
    _blinkSeconds = 0.f;
}

void TextInput::OnDisable() {
    Unfocus();
    Selectable::OnDisable();
}

void TextInput::OnUpdate() {
    if (!_hasFocus) {
        return;
    }
    // Comes before the checks below, so that Enter submits what was typed in the same frame.
    Edit();
    if (_focusFrame == Time::FrameCount()) {
        ShowCaret();
    } else if (Input::WasKeyPressed(Key::Enter) && !AreKeysOnScreen()) {
        Submit();
    } else if (Input::WasKeyPressed(Key::Escape)) {
        SetText(_textAtFocus);
        Unfocus();
    } else if (ShouldLoseFocus()) {
        Unfocus();
    } else if (_hasFocus) {
        // A listener of `TextChanged` may have ended the focus during `Edit`; the caret must then
        // stay hidden.
        ShowCaret();
    }
}

bool TextInput::ShouldLoseFocus() const {
    const bool isPressElsewhere = Input::WasPointerPressed() && PointerRouter::PressedNode() != &Owner();
    return isPressElsewhere || !CanInteract() || !Canvas::Shows(Owner());
}

void TextInput::Edit() {
    const std::string before = _text;
    const std::size_t caretBefore = _caretOffset;
    const bool wasAllSelected = _isAllSelected;
    if (!AreKeysOnScreen()) {
        // Runs before the text changes, while the label's layout, which `Beside` reads, still
        // matches it.
        MoveCaret();
    }
    const bool isCommand = Input::IsKeyHeld(Key::Control);
    if (isCommand && Input::WasKeyPressed(Key::A)) {
        _isAllSelected = !_text.empty();
        _caretOffset = _text.size();
    }
    if (isCommand && (Input::WasKeyPressed(Key::C) || Input::WasKeyPressed(Key::X)) && _isAllSelected &&
        _content != InputContent::Password) {
        Clipboard::SetText(_text);
    }
    const bool cuts = isCommand && Input::WasKeyPressed(Key::X) && _isAllSelected && _content != InputContent::Password;
    const int backspaces = Input::KeyTypings(Key::Backspace);
    const int deletions = Input::KeyTypings(Key::Delete);
    const std::string pasted = isCommand && Input::WasKeyPressed(Key::V) ? Clipboard::Text() : std::string();
    const std::string& typed = Input::TypedText();
    // A selection goes as a whole: by a deletion, a cut, or what is typed or pasted over it.
    if (_isAllSelected && (backspaces > 0 || deletions > 0 || cuts || !pasted.empty() || !typed.empty())) {
        Erase(0, _text.size());
        _isAllSelected = false;
    } else {
        for (int i = 0; i < backspaces; ++i) {
            // With Ctrl, everything before the caret goes; further backspaces then erase an empty
            // range.
            Erase(isCommand ? 0 : Before(_caretOffset), _caretOffset);
        }
        for (int i = 0; i < deletions; ++i) {
            Erase(_caretOffset, After(_caretOffset));
        }
    }
    Insert(pasted);
    Insert(typed);

    if (_caretOffset != caretBefore || _isAllSelected != wasAllSelected) {
        _blinkSeconds = 0.f;
    }
    ShowChange(before);
}

void TextInput::ShowChange(const std::string& before) {
    // Compares whole texts, so edits that cancel out within one frame raise nothing.
    if (_text != before) {
        ShowText();
        TextChanged.Raise(_text);
    }
}

void TextInput::MoveCaret() {
    // Any typing of the key also ends the selection, so Left after Ctrl+A steps back from the end
    // of the text.
    const auto moves = [this](Key key) {
        const int typings = Input::KeyTypings(key);
        if (typings > 0) {
            _isAllSelected = false;
        }
        return typings;
    };
    for (int i = moves(Key::Left); i > 0; --i) {
        _caretOffset = Beside(_caretOffset, /*toTheRight=*/false);
    }
    for (int i = moves(Key::Right); i > 0; --i) {
        _caretOffset = Beside(_caretOffset, /*toTheRight=*/true);
    }
    if (moves(Key::Home) > 0) {
        _caretOffset = 0;
    } else if (moves(Key::End) > 0) {
        _caretOffset = _text.size();
    }
}

// Takes byte offsets, `from` not beyond `to`. Both must lie between code points, or a broken
// character stays behind.
void TextInput::Erase(std::size_t from, std::size_t to) {
    _text.erase(from, to - from);
    _caretOffset = from;
}

void TextInput::Insert(std::string_view typed) {
    for (char32_t point : Utf::ToCodePoints(typed)) {
        // Counted anew for each code point, so a paste is cut at the limit: with 5, "defg" after
        // "abc" gives "abcde".
        if (_characterLimit > 0 && CountPoints(_text) >= static_cast<std::size_t>(_characterLimit)) {
            return;
        }
        // The validator gets only characters that the content allows, and its answer is tested
        // again below: it cannot bring in a forbidden one, and its 0 is refused by every content.
        if (_validator && Accepts(point)) {
            point = _validator(_text, static_cast<int>(CountPoints(_text.substr(0, _caretOffset))), point);
        }
        if (Accepts(point)) {
            const std::string bytes = Utf::FromCodePoints({&point, 1});
            _text.insert(_caretOffset, bytes);
            _caretOffset += bytes.size();
        }
    }
}

bool TextInput::Accepts(char32_t typed) const {
    // Nothing goes in front of a minus: in "-5" with the caret at 0, a digit or another minus is
    // refused.
    const bool isBeforeSign = _caretOffset == 0 && _text.starts_with('-');
    const bool fitsInteger = !isBeforeSign && (IsDigit(typed) || (typed == U'-' && _caretOffset == 0));
    switch (_content) {
    case InputContent::Integer:
        return fitsInteger;
    case InputContent::Decimal:
        return fitsInteger || (typed == U'.' && !isBeforeSign && _text.find('.') == std::string::npos);
    case InputContent::Alphanumeric:
        return IsDigit(typed) || IsLetter(typed);
    default:
        return !IsControl(typed);
    }
}

std::size_t TextInput::Before(std::size_t offset) const {
    // Steps forward from the start until the next step would reach `offset`. In "aé", three bytes
    // long, 3 gives 1 and 1 gives 0; 0 stays 0.
    std::size_t start = 0;
    while (start < offset && After(start) < offset) {
        start = After(start);
    }
    return start;
}

std::size_t TextInput::After(std::size_t offset) const {
    if (offset < _text.size()) {
        Utf::Next(_text, offset);
    }
    return offset;
}

std::size_t TextInput::Beside(std::size_t offset, bool toTheRight) const {
    const std::size_t logical = toTheRight ? After(offset) : Before(offset);
    // Stars read from the left, whatever was typed under them.
    if (_content == InputContent::Password) {
        return logical;
    }
    // In words that read from the right, the next letter lies to the left: the caret goes to whichever neighbour
    // lies the way the arrow points, and stays at the end of the line that the arrow points past.
    const auto& layout = _label->Layout();
    const float here = layout.CaretAt(offset).Center().x;
    // Positive when `next` lies the way the arrow points. For Left, a neighbour at 40 with the
    // caret at 50 is -10 apart, which gives 10.
    const auto way = [&layout, here, toTheRight](std::size_t next) {
        const float apart = layout.CaretAt(next).Center().x - here;
        return toTheRight ? apart : -apart;
    };
    const std::size_t neighbours[] = {Before(offset), After(offset)};
    bool isPast = false;
    for (const std::size_t next : neighbours) {
        if (next == offset) {
            continue;
        }
        if (way(next) > 0.f) {
            return next;
        }
        isPast = isPast || way(next) < 0.f;
    }
    // Neighbours found only on the other side mean that the arrow points past the line's end. When
    // no neighbour differs in x, the order of the text decides, or the caret would be stuck.
    return isPast ? offset : logical;
}

void TextInput::ShowText() {
    _label->SetText(_content == InputContent::Password ? std::string(CountPoints(_text), '*') : _text);
    if (_placeholder) {
        _placeholder->SetEnabled(_text.empty());
    }
}

void TextInput::ShowCaret() {
    const bool isHidden = _content == InputContent::Password;
    const auto& layout = _label->Layout();
    // Turns the byte offset into a count of stars, each one byte long.
    const Rect place = layout.CaretAt(isHidden ? CountPoints(_text.substr(0, _caretOffset)) : _caretOffset);
    if (_isAllSelected) {
        // The caret stretches over the whole text, faintly, as a selection.
        const Rect first = layout.CaretAt(0);
        // With centres at 10 and 90, the width is 80 and the middle lies at 50.
        const float width = std::max(place.Center().x - first.Center().x, CaretWidth);
        _caret->SetSizeDelta({width, _caretSize.y});
        _caret->Owner().SetLocalPosition({first.Center().x + width * 0.5f, place.Center().y, 0.f});
        SetCaretAlpha(SelectionAlpha);
        _caret->Owner().SetActive(true);
    } else {
        _caret->SetSizeDelta(_caretSize);
        _caret->Owner().SetLocalPosition({place.Center(), 0.f});
        SetCaretAlpha(1.f);
        // Shown for the first half of each period: on at 0.3 seconds, off at 0.7.
        _caret->Owner().SetActive(std::fmod(_blinkSeconds, BlinkPeriod) < BlinkPeriod * 0.5f);
    }
    _blinkSeconds += Time::UnscaledDelta();

    const Rect& view = _label->GetRect();
    // Zero while the caret is in view. With a view from 0 to 100, a caret at 120 gives -20, which
    // pulls the text left, and one at -10 gives 10.
    const float slide = std::min(view.Max().x - place.x, 0.f) + std::max(view.x - place.x, 0.f);
    // The slide is the window's way round; a mirrored label's anchored position is not.
    RectTransform& rect = _label->GetRectTransform();
    rect.SetAnchoredPosition({rect.IsMirrored() && rect.ParentRect() ? -slide : slide, 0.f});
}

void TextInput::SetCaretAlpha(float alpha) const {
    if (const auto graphic = _caret->Owner().Get<Graphic>()) {
        graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
    }
}

} // namespace Corvel
