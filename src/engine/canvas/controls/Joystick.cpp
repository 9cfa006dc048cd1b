#include "engine/canvas/controls/Joystick.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {
namespace {

/// As a share of the radius. Without it, the tremor of a press would pick a direction.
constexpr float DeadZone = 0.08f;

std::vector<const Joystick*> joysticks;

} // namespace

Vector2 Joystick::Axes() {
    for (const Joystick* joystick : joysticks) {
        if (const Vector2 value = joystick->Value(); value != Vector2{0.f}) {
            return value;
        }
    }
    return Vector2{0.f};
}

void Joystick::SetLook(RectTransform& base, RectTransform& knob) {
    _base = base;
    _knob = knob;
    // It is placed under the finger, and its knob pulled towards it, in the window's own directions.
    base.SetKeepsLeftToRight(true);
    base.Owner().SetActive(_isHeld);
}

Vector2 Joystick::Value() const {
    if (!IsActiveAndEnabled() || !Canvas::Shows(Owner())) {
        return Vector2{0.f};
    }
    // Read from the pointer itself, so that a fixed step that runs before this frame's update is not a frame late.
    const Vector2 pull = _isHeld && Input::IsPointerHeld() ? (PointerPoint() - _center) / _radius : Vector2{0.f};
    const float length = glm::length(pull);
    return length > DeadZone ? pull / std::max(length, 1.f) : Input::Steering();
}

void Joystick::OnPointerDown(PointerEvent& /*event*/) {
    Grab();
}

void Joystick::OnEnable() {
    CanvasElement::OnEnable();
    joysticks.push_back(this);
}

void Joystick::OnDisable() {
    _isHeld = false;
    std::erase(joysticks, this);
    CanvasElement::OnDisable();
}

void Joystick::OnUpdate() {
    if (!Input::IsPointerHeld() || !Canvas::Shows(Owner())) {
        _isHeld = false;
    } else if (!_isHeld && CanTakeOverPress()) {
        Grab();
    }
    if (_isHeld) {
        Follow();
    }
    if (_base) {
        _base->Owner().SetActive(_isHeld);
    }
}

Vector2 Joystick::PointerPoint() const {
    return PointerEvent{.position = Input::PointerPosition()}.LocalPoint(Owner());
}

void Joystick::Grab() {
    _isHeld = true;
    _center = PointerPoint();
}

void Joystick::Follow() {
    const Vector2 pointer = PointerPoint();
    const float distance = glm::distance(pointer, _center);
    if (distance > _radius) {
        _center = glm::mix(pointer, _center, _radius / distance);
    }
    if (_base && _knob) {
        _base->Owner().SetLocalPosition({_center, 0.f});
        _knob->SetAnchoredPosition(pointer - _center);
    }
}

/// A finger that was already down when the match began or resumed steers without being lifted.
bool Joystick::CanTakeOverPress() const {
    const Node* pressed = PointerRouter::PressedNode();
    return (!pressed || pressed == &Owner()) && PointerRouter::HitTest(Input::PointerPosition()) == &Owner();
}

} // namespace Corvel
