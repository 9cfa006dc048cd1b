#include "engine/canvas/layout/LayoutElement.h"

namespace Corvel {

void LayoutElement::SetIgnoreLayout(bool ignore) {
    // Once ignored, the node no longer reaches the group that it leaves.
    SetLayoutDirty();
    SetLayoutValue(_ignoresLayout, ignore);
}

} // namespace Corvel
