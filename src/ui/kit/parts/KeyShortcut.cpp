#include "ui/kit/parts/KeyShortcut.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <algorithm>
#include <limits>

namespace Corvel::Kit {
namespace {

/// The frontmost shortcut armed for a key at the end of a frame: the next press of the key is its alone, so that one
/// Escape never presses both a popup's cross and the back arrow of the screen beside it.
struct Frontmost {
    Key key;
    int frame = 0;
    std::size_t depth = 0;
    /// Whether an ordinary shortcut, not a fallback, was armed for the key in that frame.
    bool isClaimed = false;
    /// The control that the press would go to.
    Handle<Node> taker;
};

std::vector<Frontmost> frontmost;

Frontmost& FrontmostFor(Key key) {
    const auto found = std::ranges::find(frontmost, key, &Frontmost::key);
    return found != frontmost.end() ? *found : frontmost.emplace_back(Frontmost{key, -1, 0, false, {}});
}

} // namespace

void PressLikeATap(Node& control, std::optional<Vector2> at) {
    if (!at) {
        const auto rect = control.Get<RectTransform>();
        const Canvas* canvas = Canvas::Above(control);
        at = rect && canvas ? canvas->WorldToScreen(rect->WorldCenter()) : Vector2{0.f};
    }
    PointerRouter::Tap(control, *at);
}

void KeyShortcut::OnUpdate() {
    const Frontmost& front = FrontmostFor(_key);
    if (!_isArmed || !Input::WasKeyPressed(_key) || front.depth != _depth || (_isFallback && front.isClaimed)) {
        return;
    }
    // Enter presses the control in the keys' ring, where there is one.
    if (_key == Key::Enter && KeyboardFocus::HoldsEnter()) {
        return;
    }
    PressLikeATap(Owner());
}

// Once the frame is laid out and drawn, on the screen that the player sees.
void KeyShortcut::OnEndOfFrame() {
    const auto reach = [this]() -> std::optional<std::size_t> {
        if (_isArriving && Owner().ActiveInHierarchy()) {
            return std::numeric_limits<std::size_t>::max();
        }
        return PointerRouter::ReachDepth(Owner());
    };
    const auto depth = Input::IsTextEntryActive() ? std::nullopt : reach();
    _isArmed = depth.has_value();
    if (!depth) {
        return;
    }
    _depth = *depth;
    Frontmost& front = FrontmostFor(_key);
    if (front.frame != Time::FrameCount()) {
        front = {_key, Time::FrameCount(), _depth, !_isFallback, Owner()};
        return;
    }
    // An ordinary shortcut outranks every fallback, whatever stands in front.
    if (!_isFallback && !front.isClaimed) {
        front.depth = _depth;
        front.isClaimed = true;
        front.taker = Owner();
    } else if (_isFallback == !front.isClaimed && _depth > front.depth) {
        front.depth = _depth;
        front.taker = Owner();
    }
}

Node* KeyShortcut::Taker(Key key) {
    const Frontmost& front = FrontmostFor(key);
    return front.frame + 1 >= Time::FrameCount() ? front.taker.Get() : nullptr;
}

} // namespace Corvel::Kit
