/*
 * Turns SDL key events into the game's own keys and posts them to `Input`. A scancode is first
 * looked up among the keys that always mean the same thing: letters, function keys and the named
 * ones. If it is not there, it is tried as a keypad key, whose press may be held back while text
 * is typed. A key found in neither step is dropped.
 */
#include "engine/platform/window/Keyboard.h"

#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace Corvel {
namespace {

// Several scancodes may share one key: both Shifts post `Key::Shift`, and the keypad's Enter posts
// `Key::Enter`.
constexpr std::pair<SDL_Scancode, Key> NamedKeys[] = {
    {SDL_SCANCODE_LEFT, Key::Left},      {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},          {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_HOME, Key::Home},      {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},  {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_ESCAPE, Key::Escape},  {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_TAB, Key::Tab},        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},  {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},   {SDL_SCANCODE_LCTRL, Key::Control},
    {SDL_SCANCODE_RCTRL, Key::Control},  {SDL_SCANCODE_LALT, Key::Alt},
};

/// The keys of the keypad that stand for another key, as they are marked under their digits.
constexpr std::pair<SDL_Scancode, Key> KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, Key::Up},     {SDL_SCANCODE_KP_2, Key::Down},     {SDL_SCANCODE_KP_4, Key::Left},
    {SDL_SCANCODE_KP_6, Key::Right},  {SDL_SCANCODE_KP_7, Key::Home},     {SDL_SCANCODE_KP_1, Key::End},
    {SDL_SCANCODE_KP_9, Key::PageUp}, {SDL_SCANCODE_KP_3, Key::PageDown}, {SDL_SCANCODE_KP_PERIOD, Key::Delete},
};

template <std::size_t Size>
std::optional<Key> Find(const std::pair<SDL_Scancode, Key> (&table)[Size], SDL_Scancode code) {
    // A plain scan gives the first match; reaching the end of the table means that the key is not
    // in it.
    const auto* found = std::ranges::find(table, code, &std::pair<SDL_Scancode, Key>::first);
    return found == std::end(table) ? std::nullopt : std::optional(found->second);
}

// Works only while the letters, and F1 to F12, stand in `Key` in the same unbroken order as in
// SDL's scancodes: `SDL_SCANCODE_C` is two past A, so it gives `Key::A` plus 2.
Key Offset(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return Offset(Key::A, code - SDL_SCANCODE_A);
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Offset(Key::F1, code - SDL_SCANCODE_F1);
    }
    return Find(NamedKeys, code);
}

} // namespace

void Keyboard::HandleEvent(const SDL_KeyboardEvent& event) {
    const SDL_Scancode code = event.keysym.scancode;
    const bool isDown = event.type == SDL_KEYDOWN;
    if (const auto key = KeyOf(code)) {
        Input::PostKey(*key, isDown);
        return;
    }
    // Reached only by codes that `KeyOf` does not know, so the keypad's Enter never comes under
    // the digit rule below.
    const auto keypad = Find(KeypadKeys, code);
    if (!keypad) {
        return;
    }
    // A digit typed into a field goes in as text alone. Its release is always let through, so that a key pressed
    // before the field took the focus is never left held.
    const bool isDigit = (event.keysym.mod & KMOD_NUM) != 0 && Input::IsTextEntryActive();
    if (isDown && isDigit) {
        return;
    }
    Input::PostKey(*keypad, isDown);
}

} // namespace Corvel
