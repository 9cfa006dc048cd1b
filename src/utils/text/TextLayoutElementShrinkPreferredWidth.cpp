/*
 * Caps the element's preferred width at that of its label, so a short text narrows the element but
 * a long one never widens it.
 */
#include "utils/text/TextLayoutElementShrinkPreferredWidth.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace Corvel {

LayoutSize TextLayoutElementShrinkPreferredWidth::Measure(LayoutAxis axis) const {
    LayoutSize size = LayoutElement::Measure(axis);
    if (const Handle<Label> text = Owner().Get<Label>(); text && axis == HorizontalAxis) {
        size.preferred = std::min(size.preferred, text->PreferredSize().x);
    }
    return size;
}

} // namespace Corvel
