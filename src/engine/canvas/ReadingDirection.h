#pragma once

#include "engine/object/Event.h"

namespace Corvel {

/// Whether the interface reads from the right. Every rectangle then takes the mirror image of its place, rows run
/// from the right, bars fill from the right and texts set to the left or right align to the other side, so that
/// "left" in a layout means "where reading starts". See `RectTransform::SetKeepsLeftToRight` for what must not turn.
class ReadingDirection {
public:
    static bool IsRightToLeft();
    static void SetRightToLeft(bool isRightToLeft);
    /// Raised when the direction has turned.
    static Event<>& Changed();
};

} // namespace Corvel
