#include "ui/kit/parts/KeyShortcut.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <algorithm>

namespace Corvel::Kit {
namespace {

/// The frontmost shortcut armed for a key at the end of a frame: the next press of the key is its alone, so that one
/// Escape never presses both a popup's cross and the back arrow of the screen beside it.
struct Frontmost {
    Key key;
    int frame = 0;
    std::size_t depth = 0;
};

std::vector<Frontmost> frontmost;

Frontmost& FrontmostFor(Key key) {
    const auto found = std::ranges::find(frontmost, key, &Frontmost::key);
    return found != frontmost.end() ? *found : frontmost.emplace_back(Frontmost{key, -1, 0});
}

} // namespace

void PressLikeATap(Node& control) {
    PointerEvent tap;
    if (const auto button = control.Get<Button>()) {
        button->OnPointerClick(tap);
        return;
    }
    for (const Ref<Component> component : std::vector(control.Components())) {
        if (auto* area = dynamic_cast<IPressHandler*>(component.Get())) {
            area->OnPointerDown(tap);
            area->OnPointerUp(tap);
            area->OnPointerClick(tap);
        }
    }
}

void KeyShortcut::OnUpdate() {
    if (!_isArmed || !Input::WasKeyPressed(_key) || FrontmostFor(_key).depth != _depth) {
        return;
    }
    // Enter presses the control in the keys' ring, where there is one.
    if (_key == Key::Enter && KeyboardFocus::HoldsEnter()) {
        return;
    }
    PressLikeATap(Owner());
}

void KeyShortcut::OnLateUpdate() {
    const auto depth = Input::IsTextEntryActive() ? std::nullopt : PointerRouter::ReachDepth(Owner());
    _isArmed = depth.has_value();
    if (!depth) {
        return;
    }
    _depth = *depth;
    Frontmost& front = FrontmostFor(_key);
    if (front.frame != Time::FrameCount()) {
        front = {_key, Time::FrameCount(), _depth};
    } else {
        front.depth = std::max(front.depth, _depth);
    }
}

} // namespace Corvel::Kit
