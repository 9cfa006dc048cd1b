#pragma once

#include "engine/canvas/draw/CanvasItem.h"

#include <optional>
#include <span>

namespace Corvel {

class Camera;
class Node;

/// Every graphic on the screen at one moment, from back to front. Use it at once: it does not follow the scene.
class HitTester {
public:
    struct Entry {
        CanvasItem item;
        const Canvas* root = nullptr;
        const Camera* camera = nullptr;
        float cameraDepth = 0.f;
        std::size_t sequence = 0;

        /// The screen pixels of the graphic's rectangle that its masks and the screen leave.
        Rect VisibleScreenRect() const;
    };

    void Capture();

    /// The frontmost graphic that stops a pointer at a screen point, or null.
    Graphic* HitTest(Vector2 screen) const;
    /// A point of `area` (screen pixels) at which a press reaches `control`, looked for from the middle outward,
    /// since a control may be partly covered; or none.
    std::optional<Vector2> FindReach(const Node& control, const Rect& area) const;
    /// The same over the visible rectangle of each of the control's graphics.
    std::optional<Vector2> FindReach(const Node& control) const;
    std::span<const Entry> Entries() const { return _entries; }

private:
    std::vector<CanvasItem> _items;
    std::vector<Entry> _entries;
};

} // namespace Corvel
