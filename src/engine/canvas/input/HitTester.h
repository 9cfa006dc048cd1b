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
        /// The same of a rectangle in the graphic's own space, such as the ink of a label's letters.
        Rect VisibleScreenRectOf(const Rect& local) const;
    };

    /// Where a press reaches a control, and how many graphics lie behind the one that it meets there: of two
    /// controls that a press can reach, the one with the larger depth stands in front.
    struct Reach {
        Vector2 point{0.f};
        std::size_t depth = 0;
    };

    /// Which graphics a capture keeps: all that show, or only those that can stop a pointer, which is all that hit
    /// tests and reaches look at.
    enum class Kept { All, PointerStops };

    void Capture(Kept kept = Kept::All);

    /// The frontmost graphic that stops a pointer at a screen point, or null.
    Graphic* HitTest(Vector2 screen) const;
    /// Where in `area` (screen pixels) a press reaches `control`, looked for from the middle outward, since a
    /// control may be partly covered; or none.
    std::optional<Reach> FindReach(const Node& control, const Rect& area) const;
    /// The same over the visible rectangle of each of the control's graphics.
    std::optional<Reach> FindReach(const Node& control) const;
    std::span<const Entry> Entries() const { return _entries; }

private:
    const Entry* FrontmostAt(Vector2 screen) const;
    /// The nearest node at or above an entry's graphic that takes presses, or null.
    const Node* ControlOf(const Entry& entry) const;

    struct Key {
        float cameraDepth = 0.f;
        SortingKey sorting;
        std::size_t sequence = 0;
    };

    std::vector<CanvasItem> _items;
    std::vector<Entry> _entries;
    std::vector<Entry> _sorted;
    std::vector<Key> _order;
    /// Each entry's control, found when first asked, since every key's shortcut asks it of the same graphics.
    mutable std::vector<std::optional<const Node*>> _controls;
};

} // namespace Corvel
