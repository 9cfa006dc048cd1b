#pragma once

#include "engine/canvas/controls/Selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

class Label;

enum class InputContent { Any, Integer, Decimal, Alphanumeric, Password };

/// One line of text that the player edits. A click gives it the focus; Enter, Escape or a press elsewhere ends that
/// (Tab too, as the keys' ring moves on to the next control).
/// Ctrl+A selects all of it, which Ctrl+C copies and Ctrl+X cuts; Ctrl+V pastes.
class TextInput final : public Selectable {
public:
    /// Gets the text, the caret's place in code points and the typed character; answers what to insert, or 0.
    using Validator = std::function<char32_t(const std::string& text, int index, char32_t typed)>;

    Event<std::string> TextChanged;
    Event<> Selected;
    /// By Enter, just before `EditEnded`.
    Event<std::string> Submitted;
    Event<std::string> EditEnded;

    /// `caret` is a child of the label, which slides sideways inside its parent to keep the caret in view.
    TextInput(Label& label, RectTransform& caret);

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    Label& GetLabel() const { return *_label; }
    /// Enabled while there is no text.
    Handle<Label> Placeholder() const { return _placeholder; }
    void SetPlaceholder(Label& placeholder);

    /// In code points; 0 is no limit. These three restrict typing, not `SetText`.
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    void SetContent(InputContent content);
    void SetValidator(Validator validator) { _validator = std::move(validator); }

    bool HasFocus() const { return _hasFocus; }
    /// The field that has the focus, or null.
    static TextInput* Focused();
    void Focus();
    void Unfocus();

    /// While a keyboard on the screen stands over the field that has the focus and the pad is in use, the pad's A and
    /// arrows (Enter and the arrows) are that keyboard's, and the field leaves them alone. It types with these three.
    static void SetKeysOnScreen(bool onScreen);
    /// At the caret, as if typed: the validator and the limit apply.
    void Type(std::string_view typed);
    /// The character before the caret, as Backspace.
    void EraseBack();
    /// As Enter: raises `Submitted` and ends the typing.
    void Submit();

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool ShouldLoseFocus() const;
    void Edit();
    void MoveCaret();
    void Erase(std::size_t from, std::size_t to);
    /// Shows the text and raises `TextChanged` if it differs from `before`.
    void ShowChange(const std::string& before);
    void Insert(std::string_view typed);
    bool Accepts(char32_t typed) const;
    std::size_t Before(std::size_t offset) const;
    std::size_t After(std::size_t offset) const;
    /// The caret's next place the way an arrow points on the screen, to the right or the left.
    std::size_t Beside(std::size_t offset, bool toTheRight) const;
    void ShowText();
    void ShowCaret();
    void SetCaretAlpha(float alpha) const;

    Handle<Label> _label;
    Handle<Label> _placeholder;
    Handle<RectTransform> _caret;
    Vector2 _caretSize;
    Validator _validator;
    InputContent _content = InputContent::Any;
    int _characterLimit = 0;

    std::string _text;
    std::string _textAtFocus;
    /// In bytes.
    std::size_t _caretOffset = 0;
    float _blinkSeconds = 0.f;
    bool _hasFocus = false;
    /// The frame in which it took the focus: the Enter that gave it, as the keys' ring does, neither submits nor ends.
    int _focusFrame = -1;
    /// By Ctrl+A, until the caret moves or the text changes.
    bool _isAllSelected = false;
};

} // namespace Corvel
