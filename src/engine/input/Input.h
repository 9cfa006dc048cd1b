#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector.h"

#include <span>
#include <string>

namespace Corvel {

/// What the player pressed with last, so that the game can word its hints for it.
enum class InputDevice { Pointer, Keys, Pad };

/// What the player is doing in this frame. The window or the driver posts events at any time, and they show from the
/// next frame on. A press always lasts a frame, however soon its release follows. A fixed step sees its frame's input,
/// and with it what came and went in the frames since the last step: frames shorter than a step run none, and a tap
/// in one of them still counts in the step after it.
class Input {
public:
    /// A held arrow of a pad, its cross or its stick, repeats after this long, and then at this period, as a held key
    /// of the keyboard does.
    static constexpr float PadRepeatDelaySeconds = 0.4f;
    static constexpr float PadRepeatPeriodSeconds = 0.08f;

    /// The mouse is a finger. Positions are screen pixels from the bottom left.
    static Vector2 PointerPosition();
    static bool IsPointerHeld();
    static bool WasPointerPressed();
    static bool WasPointerReleased();
    /// The release in this frame was the window's, which let go of everything as it lost the focus: what the press
    /// was on is not clicked.
    static bool WasPointerCancelled();
    /// Notches turned in this frame; y is positive away from the player.
    static Vector2 Wheel();

    static bool IsKeyHeld(Key key);
    static bool WasKeyPressed(Key key);
    static bool WasKeyReleased(Key key);
    /// Pressed, or repeating because it is held: for editing text.
    static bool WasKeyTyped(Key key);
    /// How often it was typed in this frame: once pressed, or again and again while held.
    static int KeyTypings(Key key);
    /// The UTF-8 text entered in this frame.
    static const std::string& TypedText();
    /// A text field sets this while it has the focus; keys then do not steer.
    static void SetTextEntry(bool active);
    static bool IsTextEntryActive();

    /// The direction held on WASD, the arrows or a pad, at most 1 long; y is up.
    static Vector2 Steering();
    /// The pad's left stick alone, past its dead zone; y is up.
    static Vector2 Stick();
    /// Whether the pad was used last, rather than the keyboard or the pointer.
    static bool IsPadInUse();
    /// The pointer (a finger, or the mouse) until a key or a pad is pressed, and again from its next press.
    static InputDevice LastDevice();
    static bool IsSteering();
    /// Whether WASD, the arrows or a pad's cross give the steering, rather than the stick. Keys have no tremor: each
    /// frame that one is held is a deliberate direction.
    static bool IsSteeringByKeys();
    /// The finger or steering, which counts as a press wherever the game waits for one.
    static bool WasPressStarted();
    static bool WasPressEnded();

    /// The paths of files dropped on the window in this frame.
    static std::span<const std::string> DroppedFiles();

    static void PostPointerMove(Vector2 position);
    static void PostPointerButton(bool down);
    static void PostWheel(Vector2 notches);
    /// Posting a key that is already down is a repeat.
    static void PostKey(Key key, bool down);
    /// A pad's button, as the key that it stands for.
    static void PostPadKey(Key key, bool down);
    static void PostText(std::string text);
    static void PostStick(Vector2 direction);
    static void PostDroppedFile(std::string path);
    /// Lets go of everything, as when the window loses the focus.
    static void PostReleaseAll();
    /// While the interface goes from one view to the next, the keys posted meanwhile are for the view that comes: they
    /// wait for it, in the order that they came, and what was posted after them waits too. Enter and Space wait only
    /// behind another key; first in line they go at once, as a second click would.
    static void SetKeysWait(bool wait);
    /// Enter and Space, held now or posted and not yet seen, were pressed for what went before, as a screen that has
    /// just given way to a match: each is down for nobody until it has been let go and pressed again.
    static void SpendConfirms();

    static void BeginFrame();
    static void BeginFixedStep();
    static void EndFixedStep();
    /// After a frame's fixed steps. Where the game's time ran on too little for one, what the frame held and pressed
    /// waits for the next step; where it stood still, nothing waits, for the input was the menus' alone.
    static void EndFixedSteps(bool hasGameTimeRun);
    static void Reset();
};

} // namespace Corvel
