/*
 * Keeps the viewport's size, from which the safe area and the density follow at each call.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float HeightInInches = 4.8f;

int currentWidth = Screen::DefaultWidth;
int currentHeight = Screen::DefaultHeight;

} // namespace

int Screen::Width() {
    return currentWidth;
}

int Screen::Height() {
    return currentHeight;
}

Rect Screen::SafeArea() {
    return {0.f, 0.f, Size().x, Size().y};
}

float Screen::Dpi() {
    // The default height of 960 gives 960 / 4.8 = 200.
    return Size().y / HeightInInches;
}

void Screen::SetSize(int width, int height) {
    // Zero or less becomes 1, so neither side can be empty.
    currentWidth = std::max(1, width);
    currentHeight = std::max(1, height);
}

} // namespace Corvel
