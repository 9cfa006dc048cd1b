#include "ui/kit/parts/KeyShortcut.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace Corvel::Kit {

void KeyShortcut::OnUpdate() {
    if (!_isArmed || !Input::WasKeyPressed(_key)) {
        return;
    }
    PointerEvent tap;
    if (const auto button = Owner().Get<Button>()) {
        button->OnPointerClick(tap);
        return;
    }
    // An area that takes presses without being a button gets the key as a finger's tap.
    for (const Ref<Component> component : std::vector(Owner().Components())) {
        if (auto* area = dynamic_cast<IPressHandler*>(component.Get())) {
            area->OnPointerDown(tap);
            area->OnPointerUp(tap);
            area->OnPointerClick(tap);
        }
    }
}

void KeyShortcut::OnLateUpdate() {
    _isArmed = !Input::IsTextEntryActive() && IsReachable();
}

bool KeyShortcut::IsReachable() const {
    return PointerRouter::CanReach(Owner());
}

} // namespace Corvel::Kit
