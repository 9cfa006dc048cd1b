#pragma once

#include "engine/object/Event.h"

namespace Corvel {

/// Whether the interface reads from the right. Rows then run from the right, and texts set to the left or right
/// align to the other side, so that "left" in a layout means "where reading starts".
class ReadingDirection {
public:
    static bool IsRightToLeft();
    static void SetRightToLeft(bool isRightToLeft);
    /// Raised when the direction has turned.
    static Event<>& Changed();
};

} // namespace Corvel
