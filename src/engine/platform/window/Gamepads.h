#pragma once

union SDL_Event;

namespace Corvel {

/// The buttons of a pad that the game answers.
enum class PadButton { A, B, X, Back, Start, Up, Down, Left, Right, LeftShoulder, RightShoulder };

/// The pads that are plugged in. The left stick and the cross steer, and move the keys' ring in menus; A is Enter, and
/// B, Back and Start are Escape. A held arrow of the cross repeats, as a held key does.
class Gamepads {
public:
    /// Shakes the pad that was used last; strengths run from 0 to 1. False when there is none that can.
    static bool Rumble(float lowMotor, float highMotor, float seconds);
    static bool CanRumble();

    /// The window calls these.
    static void Open();
    static void Close();
    static void HandleEvent(const SDL_Event& event);
    /// A button of the pad used last goes down or up.
    static void Press(PadButton button, bool down);
    /// After the events of a frame: the repeat of a held arrow, when it is due.
    static void Repeat();
};

} // namespace Corvel
