/*
 * Converts the pointer's screen position through the canvas above the node, with zero as the
 * fallback.
 */
#include "engine/canvas/input/PointerEvent.h"

#include "engine/canvas/Canvas.h"

namespace Corvel {

Vector2 PointerEvent::LocalPoint(const Node& node) const {
    const Canvas* canvas = Canvas::Above(node);
    return canvas ? canvas->ScreenToLocal(node, position).value_or(Vector2{0.f}) : Vector2{0.f};
}

} // namespace Corvel
