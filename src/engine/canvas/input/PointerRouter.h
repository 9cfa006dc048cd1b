#pragma once

#include "engine/canvas/input/PointerEvent.h"

namespace Corvel {

/// Turns the pointer's state into events for the nodes under it.
class PointerRouter {
public:
    /// Once a frame, before the components update.
    static void Update();
    static void Reset();

    /// The node of the frontmost graphic that stops a pointer at a screen point, or null.
    static Node* HitTest(Vector2 screen);
    /// The node that a press on `hit` would go to, or null.
    static Node* PressHandlerOf(Node* hit);
    /// Whether a press somewhere on the screen would reach `control` now.
    static bool CanReach(const Node& control);
    /// The node that holds the current press, while it is still shown; or null.
    static Node* PressedNode();
};

} // namespace Corvel
