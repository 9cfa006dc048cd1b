/*
 * Sends hand-made SDL key events to Keyboard and checks which keys Input reports, with Num Lock on
 * and off and inside a text field. An event is followed by RunFrames before Input is asked about
 * it. Whether a keypad key counts as an arrow or as a digit depends on the event's Num Lock
 * modifier and on Input's text entry.
 */
#include "engine/input/Input.h"
#include "engine/platform/window/Keyboard.h"
#include "support/EngineTest.h"

#include <SDL2/SDL.h>

namespace Corvel {
namespace {

using KeyboardTest = EngineTest;

void Press(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE) {
    // Only the type, scancode and modifiers are filled in; the key symbol stays zero, so the
    // mapping has to work from the scancode.
    SDL_KeyboardEvent event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.keysym.scancode = code;
    event.keysym.mod = modifiers;
    Keyboard::HandleEvent(event);
}

// The keypad's arrows steered nothing, whether Num Lock was on or off, and its other marked keys did nothing either.
TEST_F(KeyboardTest, TheKeypadsArrowsAndMarkedKeysAreThoseKeysWithNumLockOnOrOff) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    const Case cases[] = {{SDL_SCANCODE_KP_8, Key::Up},          {SDL_SCANCODE_KP_2, Key::Down},
                          {SDL_SCANCODE_KP_4, Key::Left},        {SDL_SCANCODE_KP_6, Key::Right},
                          {SDL_SCANCODE_KP_7, Key::Home},        {SDL_SCANCODE_KP_1, Key::End},
                          {SDL_SCANCODE_KP_9, Key::PageUp},      {SDL_SCANCODE_KP_3, Key::PageDown},
                          {SDL_SCANCODE_KP_PERIOD, Key::Delete}, {SDL_SCANCODE_KP_ENTER, Key::Enter}};
    for (const Uint16 modifiers : {KMOD_NONE, KMOD_NUM}) {
        for (const Case& each : cases) {
            Press(each.code, true, modifiers);
            RunFrames();
            EXPECT_TRUE(Input::WasKeyPressed(each.key)) << each.code << " with modifiers " << modifiers;
            Press(each.code, false, modifiers);
            RunFrames();
            EXPECT_FALSE(Input::IsKeyHeld(each.key)) << each.code;
        }
    }
    Press(SDL_SCANCODE_KP_8, true);
    Press(SDL_SCANCODE_KP_4, true);
    RunFrames();
    EXPECT_TRUE(Input::IsSteeringByKeys());
    // Up at 90 degrees and left at 180, held together, steer halfway between them at 135.
    EXPECT_TRUE(Approximately(Input::Steering(), FromHeading(135.f))) << "the keypad steers";
}

// In a field, with Num Lock on, the keypad types its digits: they must not move the caret too.
TEST_F(KeyboardTest, InAFieldTheKeypadsDigitsAreDigitsAndAKeyHeldBeforeItIsLetGo) {
    Press(SDL_SCANCODE_KP_4, true, KMOD_NUM);
    RunFrames();
    ASSERT_TRUE(Input::IsKeyHeld(Key::Left));
    Input::SetTextEntry(true);
    // This key would now type a digit, but its release must still reach Left, or the arrow would
    // stay held for as long as the field has the focus.
    Press(SDL_SCANCODE_KP_4, false, KMOD_NUM);
    RunFrames();
    EXPECT_FALSE(Input::IsKeyHeld(Key::Left)) << "a key held before the field took the focus";

    Press(SDL_SCANCODE_KP_6, true, KMOD_NUM);
    RunFrames();
    EXPECT_FALSE(Input::IsKeyHeld(Key::Right));
    Press(SDL_SCANCODE_KP_6, false, KMOD_NUM);
    Press(SDL_SCANCODE_KP_6, true);
    RunFrames();
    EXPECT_TRUE(Input::WasKeyPressed(Key::Right)) << "with Num Lock off it is the arrow";
    // Text entry is set through a static call and not by an object that ends with the test, so it
    // is switched off by hand.
    Input::SetTextEntry(false);
}

} // namespace
} // namespace Corvel
