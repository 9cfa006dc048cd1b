#pragma once

#include "engine/math/Rect.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Node;

/// A control or a text as the player finds it on the screen. Pixels count from the bottom left.
struct CanvasSighting {
    /// Node names from the root down, joined by "/". Siblings of one name are told apart as "Cell", "Cell[1]", ...
    std::string path;
    /// For a control, the texts that show on it, joined by spaces.
    std::string text;
    Rect rect;
    /// For a control, a point at which a press reaches it.
    Vector2 reach{0.f};
};

/// A control that a press reaches now, and where it shows, in pixels from the bottom left.
struct ReachableControl {
    Handle<Node> node;
    Rect rect;
    /// False while a group above it has faded it out: a scroll bar at rest still takes a press.
    bool isShown = true;
    /// False while it is switched off, by itself or by a group above it: a press reaches it, which it may only refuse.
    bool takesPresses = true;
};

/// Reads the screen the way that a player would, for automated play and for moving between controls by the keys.
class CanvasQuery {
public:
    /// What a finger can press right now, from back to front. Locked controls count, since a press reaches them.
    static std::vector<CanvasSighting> Buttons();
    /// The same controls themselves, from back to front.
    static std::vector<ReachableControl> Controls();
    /// The lists and rows that a finger can scroll now, by dragging where a press reaches them.
    static std::vector<ReachableControl> ScrollAreas();
    /// The texts that are drawn, without their tags, from back to front.
    static std::vector<CanvasSighting> Texts();
    /// The texts that are drawn and do not fit their rectangles: a word cut, or lines past its sides.
    static std::vector<CanvasSighting> OverflowingTexts();
    /// The visible texts in front of the last graphic that covers the whole screen (a popup's dimmer, a screen's
    /// backdrop), each with the screen pixels that the ink of its letters covers, strokes that rise or hang out of the
    /// label included.
    static std::vector<CanvasSighting> FrontTextInks();
    /// Where the letters of the texts drawn at or under `node` show, their ink, in pixels from the bottom left; none
    /// while none shows.
    static std::optional<Rect> InkOf(const Node& node);
    /// Where what `node` shows on the screen lies, in the same pixels: what is drawn at or under it, and what its
    /// neighbours draw wholly within `area` (a pill that slides behind a segment of a switch). Letters count by their
    /// ink, grown by `inkMargin`; every other graphic that can be seen, by its rectangle. None while nothing shows, as
    /// of a control whose hit area draws nothing and holds nothing that can be seen.
    static std::optional<Rect> DrawnOf(const Node& node, std::optional<Rect> area, float inkMargin);
    /// The path by which `Buttons` and `Texts` name a node.
    static std::string PathOf(const Node& node);
    /// The frontmost reachable control with this whole path, or else with a path that ends in it.
    static std::optional<CanvasSighting> FindButton(std::string_view path);
};

} // namespace Corvel
