/*
 * Uses SDL's clipboard while its video subsystem is up and a string in this process otherwise;
 * nothing carries text from one to the other.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <memory>

namespace Corvel {
namespace {

std::string& HeadlessText() {
    static std::string text;
    return text;
}

bool HasDisplay() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

std::string Clipboard::Text() {
    if (!HasDisplay()) {
        return HeadlessText();
    }
    // SDL allocates the text that it returns, so SDL_free has to release it.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text) {
    if (HasDisplay()) {
        SDL_SetClipboardText(text.c_str());
    } else {
        HeadlessText() = text;
    }
}

} // namespace Corvel
