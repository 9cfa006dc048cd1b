#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Corvel {
class Node;
}

namespace Corvel::Kit {

/// Lets a key click the button beside it, or tap the press area beside it, whenever the pointer could: Escape (a pad's
/// B) for a cross, Enter (a pad's A) for a screen's main action. Where several could take one key, the frontmost does.
/// Presses a control as a finger's tap would, at its middle or at a screen point: every part of it that takes the
/// pointer gets the hover, the press, the release and the click.
void PressLikeATap(Node& control, std::optional<Vector2> at = std::nullopt);

class KeyShortcut final : public Component {
public:
    /// A fallback takes its key only when no other shortcut could: the navigation bar's way home stands in front of
    /// the screens, yet a panel open on the screen has the first claim on Escape.
    explicit KeyShortcut(Key key, bool isFallback = false) : _key(key), _isFallback(isFallback) {}

    Key GetKey() const { return _key; }

    /// The control whose shortcut takes `key` now, as judged at the end of the last frame; or null.
    static Node* Taker(Key key);

    /// While its control slides in to stand in front of everything (a banner from the top edge), it takes its key
    /// before any of it is in reach, as it will once there: the screen beneath never gets a press meant for it.
    void SetArriving(bool arriving) { _isArriving = arriving; }

private:
    void OnUpdate() override;
    void OnEndOfFrame() override;

    Key _key;
    bool _isFallback;
    /// How far in front the control stood where a press reached it.
    std::size_t _depth = 0;
    /// Judged at the end of the last frame, so that the press that ends typing or closes one panel closes no other.
    bool _isArmed = false;
    bool _isArriving = false;
};

} // namespace Corvel::Kit
