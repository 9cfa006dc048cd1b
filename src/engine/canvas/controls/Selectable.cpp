/*
 * Keeps the state shared by pressable controls: their own switch, which announces real changes
 * only, and the graphic that takes the pointer.
 */
#include "engine/canvas/controls/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"

namespace Corvel {

void Selectable::SetInteractable(bool isInteractable) {
    if (_isInteractable != isInteractable) {
        _isInteractable = isInteractable;
        InteractableChanged.Raise(isInteractable);
    }
}

bool Selectable::CanInteract() const {
    return _isInteractable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Selectable::SetTargetGraphic(Graphic& graphic) {
    _target = graphic;
    graphic.SetRaycastTarget(true);
}

void Selectable::OnWake() {
    // A target set before waking is kept; a node without a graphic leaves it empty.
    if (auto* graphic = _target ? nullptr : Owner().Get<Graphic>().Get()) {
        SetTargetGraphic(*graphic);
    }
}

} // namespace Corvel
