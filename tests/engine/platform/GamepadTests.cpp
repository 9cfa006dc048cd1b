/*
 * Feeds hand-made SDL controller events to Gamepads and reads back through Input which keys they
 * became, so no real pad is needed. RunFrames after an event lets Input show it. The repeat test
 * also calls Gamepads::Repeat before its frames and waits in real time.
 */
#include "engine/input/Input.h"
#include "engine/platform/window/Gamepads.h"
#include "support/EngineTest.h"

#include <SDL2/SDL.h>

namespace Corvel {
namespace {

using GamepadTest = EngineTest;

void Button(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = button;
    Gamepads::HandleEvent(event);
}

TEST_F(GamepadTest, BBackAndStartGoBackAsEscapeDoes) {
    for (const Uint8 button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START}) {
        Button(button, true);
        RunFrames();
        EXPECT_TRUE(Input::WasKeyPressed(Key::Escape)) << static_cast<int>(button);
        // All three buttons become Escape, so each is let go before the next goes down and makes a
        // fresh press.
        Button(button, false);
        RunFrames();
    }
}

TEST_F(GamepadTest, AHeldArrowOfTheCrossRepeatsUntilItIsLetGo) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Gamepads::Repeat();
    RunFrames();
    EXPECT_EQ(Input::KeyTypings(Key::Down), 1) << "no repeat at once";
    SDL_Delay(450);
    int typings = 0;
    for (int frame = 0; frame < 15; ++frame) {
        Gamepads::Repeat();
        RunFrames();
        typings += Input::KeyTypings(Key::Down);
        SDL_Delay(16);
    }
    // Fifteen waits of 16 ms last at least 240 ms; a repeat on each frame would give 15 typings.
    EXPECT_GE(typings, 2) << "then again and again while held";
    EXPECT_LE(typings, 5);
    EXPECT_TRUE(Input::IsKeyHeld(Key::Down));
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    RunFrames();
    SDL_Delay(200);
    Gamepads::Repeat();
    RunFrames();
    EXPECT_FALSE(Input::WasKeyTyped(Key::Down)) << "and no more once let go";
    EXPECT_FALSE(Input::IsKeyHeld(Key::Down));
}

} // namespace
} // namespace Corvel
