#include "ui/kit/parts/KeyShortcut.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace Corvel::Kit {

void KeyShortcut::OnUpdate() {
    if (_isArmed && Input::WasKeyPressed(_key)) {
        PointerEvent click;
        Owner().Get<Button>()->OnPointerClick(click);
    }
}

void KeyShortcut::OnLateUpdate() {
    _isArmed = !Input::IsTextEntryActive() && IsReachable();
}

bool KeyShortcut::IsReachable() const {
    const auto canvas = Owner().GetInParent<Canvas>();
    if (!canvas) {
        return false;
    }
    const Vector2 middle = canvas->WorldToScreen(Owner().Position());
    return PointerRouter::PressHandlerOf(PointerRouter::HitTest(middle)) == &Owner();
}

} // namespace Corvel::Kit
