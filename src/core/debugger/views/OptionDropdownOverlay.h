#pragma once

#include "engine/math/Rect.h"
#include "engine/object/Object.h"

#include <functional>
#include <span>
#include <string>

namespace Corvel {

class Canvas;
class Node;
class RectTransform;

/// The open list of a drop-down, over everything else.
class OptionDropdownOverlay {
public:
    static constexpr float RowHeight = 88.f;
    static constexpr float MaxPanelHeight = 528.f;
    static constexpr float ScrollbarWidth = 28.f;

    /// Answers its root, which the caller destroys to close it. `onClosed` hears of a tap outside the list.
    static Node& Open(Canvas& canvas, const RectTransform& caption, std::span<const std::string> options,
                      int selectedIndex, const std::function<void(int)>& onPicked, Action onClosed);

    /// Below the caption, unless more of the list fits above it.
    static Rect PlacePanel(const Rect& screen, const Rect& caption, std::size_t optionCount);
};

} // namespace Corvel
