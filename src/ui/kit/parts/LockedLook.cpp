/*
 * Turns a control's interactable state into a locked plate and greyed content, at each change and
 * again on enabling.
 */
#include "ui/kit/parts/LockedLook.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Selectable.h"
#include "ui/kit/parts/Plate.h"

namespace Corvel::Kit {
namespace {

constexpr float LockedGreyness = 0.7f;

} // namespace

LockedLook::LockedLook(Selectable& control, Plate& plate, CanvasGroup& content)
    : _control(control), _plate(plate), _content(content) {}

void LockedLook::OnWake() {
    _control->InteractableChanged.Subscribe(this, &LockedLook::Show);
}

void LockedLook::OnEnable() {
    Show(_control->IsInteractable());
}

void LockedLook::OnDisable() {
    Show(true);
}

void LockedLook::Show(bool isInteractable) {
    // The subscription from OnWake is not dropped in OnDisable, so a change can still arrive while
    // this is disabled; IsEnabled keeps the grey off then.
    const bool isLocked = !isInteractable && IsEnabled();
    if (_plate && _content) {
        _plate->SetLocked(isLocked);
        _content->SetGreyness(isLocked ? LockedGreyness : 0.f);
    }
}

} // namespace Corvel::Kit
