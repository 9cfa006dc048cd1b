/*
 * Plays a finger by posting pointer events to Input and running a frame after each step, so that
 * the engine handles one before the next is posted. Tap and Drag are put together from Press,
 * MoveTo and Release.
 */
#include "support/Finger.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace Corvel::Finger {
namespace {

constexpr float FrameSeconds = 1.f / 60.f;

} // namespace

void Press(Vector2 at) {
    // The move is posted before the button, so the press lands at the new place.
    Input::PostPointerMove(at);
    Input::PostPointerButton(true);
    Engine::RunFrame(FrameSeconds);
}

void MoveTo(Vector2 to, int frames) {
    const Vector2 from = Input::PointerPosition();
    for (int frame = 1; frame <= frames; ++frame) {
        // Counting from 1 makes the first frame move already and the last land exactly on the
        // target: with 10 frames the steps are 0.1 to 1.
        Input::PostPointerMove(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Engine::RunFrame(FrameSeconds);
    }
}

void Release() {
    Input::PostPointerButton(false);
    Engine::RunFrame(FrameSeconds);
}

void Tap(Vector2 at) {
    Press(at);
    Release();
}

bool Tap(std::string_view path) {
    const auto button = CanvasQuery::FindButton(path);
    if (button) {
        Tap(button->reach);
    }
    return button.has_value();
}

void Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

} // namespace Corvel::Finger
