/*
 * Moves a blend between 0 and 1 towards the toggle's state and sets the groups' alpha and the
 * knob's place from it. Dimming runs apart from that, on enabling and on InteractableChanged.
 */
#include "ui/kit/parts/ToggleLook.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/runtime/Time.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel::Kit {
namespace {

constexpr float SwitchSeconds = 0.14f;
constexpr float LockedAlpha = 0.45f;

} // namespace

ToggleLook::ToggleLook(Toggle& toggle) : _toggle(toggle) {}

void ToggleLook::Slide(RectTransform& knob, float travel) {
    _knob = knob;
    _travel = travel;
}

void ToggleLook::OnWake() {
    _toggle->InteractableChanged.Subscribe(this, &ToggleLook::ShowLocked);
}

void ToggleLook::OnEnable() {
    _snaps = true;
    ShowLocked(_toggle->IsInteractable());
}

void ToggleLook::ShowLocked(bool isInteractable) {
    if (_whole) {
        _whole->SetAlpha(isInteractable ? 1.f : LockedAlpha);
    }
}

void ToggleLook::OnLateUpdate() {
    const float target = _toggle->IsOn() ? 1.f : 0.f;
    // A pending snap passes even when the blend already fits, since the parts may not show it yet.
    if (_blend == target && !_snaps) {
        return;
    }
    // A step of 1 spans the whole range and so lands at once; otherwise a frame of 0.035 seconds
    // moves the blend by 0.25.
    const float step = std::exchange(_snaps, false) ? 1.f : Time::UnscaledDelta() / SwitchSeconds;
    _blend = std::clamp(target, _blend - step, _blend + step);
    const float eased = glm::smoothstep(0.f, 1.f, _blend);
    for (const Handle<CanvasGroup>& group : _shownWhenOn) {
        group->SetAlpha(eased);
    }
    if (_knob) {
        Transforms::SetAnchoredX(*_knob, std::lerp(-_travel, _travel, eased));
    }
}

} // namespace Corvel::Kit
