/*
 * Keeps each enabled element listed on its node's rectangle, which is found on first use and then
 * cached, and asks for a layout pass whenever that list changes.
 */
#include "engine/canvas/CanvasElement.h"

#include "engine/canvas/layout/Layout.h"

namespace Corvel {

RectTransform& CanvasElement::GetRectTransform() const {
    if (!_rectTransform) {
        _rectTransform = RectTransform::Of(Owner());
    }
    return *_rectTransform;
}

void CanvasElement::SetLayoutDirty() {
    // Before the rectangle is first asked for there is nothing to mark; `OnEnable` fetches it and
    // marks it then.
    if (_rectTransform) {
        Layout::MarkDirty(*_rectTransform);
    }
}

void CanvasElement::OnEnable() {
    GetRectTransform()._elements.push_back(this);
    _rectTransform->RestateElements();
    OnResized();
    SetLayoutDirty();
}

void CanvasElement::OnDisable() {
    if (_rectTransform) {
        std::erase(_rectTransform->_elements, this);
        _rectTransform->RestateElements();
        SetLayoutDirty();
    }
}

} // namespace Corvel
