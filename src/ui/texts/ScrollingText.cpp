/*
 * Scrolls a label by its own width and then jumps back, which can't be seen because a copy of the
 * text follows it. Width and copy are taken once, at the start, so the text has to be set before
 * then.
 */
#include "ui/texts/ScrollingText.h"

#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

namespace {

constexpr float UnitsPerSpeed = 20.f;

} // namespace

void ScrollingText::OnStart() {
    _width = _text->PreferredSize().x;
    RectTransform& rect = _text->GetRectTransform();
    rect.SetSize(HorizontalAxis, _width);
    rect.Pin(Anchor::Left);

    RectTransform& copyRect = RectTransform::Create(_text->Owner(), "Copy");
    // As a child, shifted right by one width, the copy moves along with the label.
    copyRect.Stretch({.left = _width, .right = -_width});
    auto& copy = copyRect.Owner().Add<Label>();
    copy.SetStyle(_text->Style());
    copy.SetTextMaterial(_text->GetTextMaterial());
    copy.SetColor(_text->GetColor());
    copy.SetText(_text->Text());
}

void ScrollingText::OnUpdate() {
    if (_width > 0.f) {
        _text->GetRectTransform().SetAnchoredPosition({-_position, 0.f});
        // A speed of 10 makes 200 units a second.
        _position = Math::Repeat(_position + _scrollSpeed * UnitsPerSpeed * Time::Delta(), _width);
    }
}

} // namespace Corvel
