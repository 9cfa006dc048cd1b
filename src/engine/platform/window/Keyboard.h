#pragma once

struct SDL_KeyboardEvent;

namespace Corvel {

/// The keys of the keyboard, as the keys of the game. Letters go by their place on the keyboard, so that steering lies
/// under the same fingers in every layout. The keypad's arrows and its Enter are the arrows and Enter, whether Num Lock
/// is on or off; with Num Lock on, a text field takes its digits as digits.
class Keyboard {
public:
    /// The window calls this for each key that goes down or up.
    static void HandleEvent(const SDL_KeyboardEvent& event);
};

} // namespace Corvel
