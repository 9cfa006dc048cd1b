/*
 * Turns SDL's controller events into the game's input: a button becomes a `PadButton`, then a key
 * posted to `Input`, while an axis event posts the left stick's tilt. The same events settle which
 * pad is `lastUsed`, the one that rumble goes to. A pressed arrow is kept with the time of its
 * next repeat, which `Repeat` has to be called regularly to notice. One pad and one arrow are
 * remembered for the whole program, with no lock around them. `Close` forgets both before SDL
 * closes the pads.
 */
#include "engine/platform/window/Gamepads.h"

#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace Corvel {
namespace {

/// The pad that was plugged in or used last. SDL closes every pad when its subsystem quits.
SDL_GameController* lastUsed = nullptr;

/// A held arrow of the cross repeats as a held key of the keyboard does, so that it runs down a list.
constexpr auto RepeatDelayMs = static_cast<Uint64>(Input::PadRepeatDelaySeconds * 1000.f);
constexpr auto RepeatPeriodMs = static_cast<Uint64>(Input::PadRepeatPeriodSeconds * 1000.f);
std::optional<Key> heldArrow;
// In `SDL_GetTicks64` time; it means something only while `heldArrow` is set.
Uint64 nextRepeatMs = 0;

bool IsArrow(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

// The newest arrow wins. With Left held, pressing Down makes Down repeat after a fresh delay;
// letting go of Left then changes nothing here, and letting go of Down ends the repeat, though
// Left may still be held.
void HoldArrow(Key key, bool down) {
    if (down) {
        heldArrow = key;
        nextRepeatMs = SDL_GetTicks64() + RepeatDelayMs;
    } else if (heldArrow == key) {
        heldArrow.reset();
    }
}

std::optional<PadButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    default:
        return std::nullopt;
    }
}

Key KeyOf(PadButton button) {
    switch (button) {
    case PadButton::Left:
        return Key::Left;
    case PadButton::Right:
        return Key::Right;
    case PadButton::Up:
        return Key::Up;
    case PadButton::Down:
        return Key::Down;
    case PadButton::A:
        return Key::Enter;
    case PadButton::B:
    case PadButton::Back:
    case PadButton::Start:
        return Key::Escape;
    // A hero's charged power.
    case PadButton::X:
        return Key::E;
    // The shoulders page through the navigation bar's tabs.
    case PadButton::LeftShoulder:
        return Key::PageUp;
    case PadButton::RightShoulder:
        return Key::PageDown;
    }
    return Key::Escape;
}

void PostLeftStick(SDL_GameController* pad) {
    // SDL counts a stick's y downwards, so it is negated to point up. An axis runs from -32768 to
    // 32767: full right gives exactly 1, full left a hair beyond -1.
    const Vector2 tilt(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                       -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    Input::PostStick(tilt / static_cast<float>(SDL_JOYSTICK_AXIS_MAX));
}

void Unplug(SDL_GameController* pad) {
    // Unplugging another pad leaves the held keys and the repeat alone. The pointer is dropped
    // before the pad is closed, as rumble would otherwise reach a freed one.
    if (pad == lastUsed) {
        lastUsed = nullptr;
        heldArrow.reset();
        Input::PostReleaseAll();
    }
    SDL_GameControllerClose(pad);
}

Uint16 MotorSpeed(float strength) {
    // Clamped before the cast, since a float outside the range of `Uint16` has no defined
    // conversion. A strength of 0.5 gives 32767.
    return static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * SDL_MAX_UINT16);
}

} // namespace

bool Gamepads::Rumble(float lowMotor, float highMotor, float seconds) {
    const auto milliseconds = static_cast<Uint32>(std::max(seconds, 0.f) * 1000.f);
    return CanRumble() &&
           SDL_GameControllerRumble(lastUsed, MotorSpeed(lowMotor), MotorSpeed(highMotor), milliseconds) == 0;
}

bool Gamepads::CanRumble() {
    return lastUsed != nullptr && SDL_GameControllerHasRumble(lastUsed) == SDL_TRUE;
}

// A failure leaves the game without pads, which it plays well enough without.
void Gamepads::Open() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Close() {
    lastUsed = nullptr;
    heldArrow.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Repeat() {
    if (!heldArrow || SDL_GetTicks64() < nextRepeatMs) {
        return;
    }
    // Counted from now and not from the time missed, so a long frame brings one repeat and no
    // burst: due at 1000 and noticed at 1300, the next comes a period after 1300.
    nextRepeatMs = SDL_GetTicks64() + RepeatPeriodMs;
    // Posting a key that is down is its repeat.
    Input::PostPadKey(*heldArrow, true);
}

void Gamepads::Press(PadButton button, bool down) {
    const Key key = KeyOf(button);
    Input::PostPadKey(key, down);
    if (IsArrow(key)) {
        HoldArrow(key, down);
    }
}

void Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index; in the other events it is an instance id, hence their
        // different lookup.
        lastUsed = SDL_GameControllerOpen(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        Unplug(SDL_GameControllerFromInstanceID(event.cdevice.which));
        break;
    case SDL_CONTROLLERAXISMOTION:
        lastUsed = SDL_GameControllerFromInstanceID(event.caxis.which);
        // The event tells of one axis, so both of the stick's are read afresh.
        PostLeftStick(lastUsed);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        lastUsed = SDL_GameControllerFromInstanceID(event.cbutton.which);
        // A button without a `PadButton` posts nothing, yet its pad still counts as the last used.
        if (const auto button = ButtonOf(event.cbutton.button)) {
            Press(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    default:
        break;
    }
}

} // namespace Corvel
