#pragma once

#include "engine/canvas/input/PointerEvent.h"

#include <optional>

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
    /// How far in front stands the graphic at which a press would reach `control` now (the larger, the nearer), or
    /// none when no press would.
    static std::optional<std::size_t> ReachDepth(const Node& control);
    /// While one stands, the scene is taken as settled: the screen is read once, at the first question, and that
    /// reading answers every `ReachDepth` until it ends. The frame holds one from its drawing to its end, where each
    /// key's shortcut looks for its control, so that a frame reads its screen once however many shortcuts it has.
    class SettledScene {
    public:
        SettledScene();
        ~SettledScene();
        SettledScene(const SettledScene&) = delete;
        SettledScene& operator=(const SettledScene&) = delete;
    };
    /// Gives `control` the hover, press, release and click of a finger's tap at a screen point, as though it were
    /// what the finger met there; nothing while a finger is down.
    static void Tap(Node& control, Vector2 screen);
    /// The node that holds the current press, while it is still shown; or null.
    static Node* PressedNode();
};

} // namespace Corvel
