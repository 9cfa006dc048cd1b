/*
 * Turns a character with the pointer and, when left alone, slowly by itself. Each update first
 * makes sure of a camera and a target, then reads the pointer into _targetRotation, then spends
 * part of that on the target's rotation. TrackPointer and Turn dereference the camera and the
 * target unchecked, so they rely on that order.
 */
#include "characters/carousel/CharacterRotator.h"

#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/ScreenArea.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "skins/view/SkinView.h"

#include <cmath>

namespace Corvel {

void CharacterRotator::Activate() {
    // Restarts the wait, so the automatic turn begins 1.5 s after activation at the earliest.
    _lastManualInputTime = Time::Now();
    SetEnabled(true);
}

void CharacterRotator::Deactivate() {
    SetEnabled(false);
}

void CharacterRotator::Rotate(Vector2 deltaPosition) {
    _targetRotation += deltaPosition.x * _sensitivity * Time::Delta();
}

void CharacterRotator::Turn(float degrees) const {
    Node& target = *_currentTarget;
    // Multiplying on the right turns about the target's own axis, so a leaning character keeps its
    // lean.
    target.SetLocalRotation(target.LocalRotation() * AngleAxis(degrees, _upAxis));
}

void CharacterRotator::OnUpdate() {
    if (!FindUiCamera(_cameras, _uiCamera) || !FollowFocusedCharacter()) {
        return;
    }
    TrackPointer();
    Spin();
}

bool CharacterRotator::FollowFocusedCharacter() {
    Handle<Node> target = _overrideCarouselTransform;
    if (!target) {
        const Handle<SkinView> view = _carousel ? _carousel->FocusedSkinView() : Handle<SkinView>{};
        if (!view) {
            _currentTarget = {};
            return false;
        }
        target = view->Owner();
    }
    if (target != _currentTarget) {
        _currentTarget = target;
        // A new target must not inherit the spin left over from the one before.
        _targetRotation = 0.f;
    }
    return true;
}

void CharacterRotator::TrackPointer() {
    const Vector2 pointer = Input::PointerPosition();
    // _previousPosition moves only when the threshold is passed, so a slow drag of 0.2 pixels a
    // frame adds up and counts on the third frame.
    if (IsDragging() && Distance(pointer, _previousPosition) > DragThreshold) {
        _automaticRotation = false;
        _targetRotation += (pointer.x - _previousPosition.x) * _sensitivity * Time::Delta();
        _previousPosition = pointer;
    }
    if (Input::WasPointerPressed() && _transform && ContainsScreenPoint(*_transform, pointer, *_uiCamera)) {
        _targetRotation = 0.f;
        _swipingFinger = 0;
        _previousPosition = pointer;
        StartRotating.Raise();
    }
    // Checked after the drag step, so the movement of the release frame still counts.
    if (Input::WasPointerReleased() && IsDragging()) {
        _lastManualInputTime = Time::Now();
        _swipingFinger = -1;
    }
}

void CharacterRotator::Spin() {
    if (std::abs(_targetRotation) > SpinStop) {
        // Seen from the front a drag to the right turns the character's face to the right, about its down axis.
        Turn(-_targetRotation / 10.f);
        _targetRotation *= SpinDecay;
    }
    if (_automaticRotation && !IsDragging() && Time::Now() - _lastManualInputTime >= DelayBeforeAutomaticRotation) {
        Turn(Time::Delta() * AutomaticRotationSpeed);
    }
}

} // namespace Corvel
