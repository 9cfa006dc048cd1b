#pragma once

#include "engine/math/Vector.h"

#include <string_view>

namespace Corvel {

/// Real pointer input for tests, in screen pixels from the bottom left. Each step runs a frame.
namespace Finger {

void Press(Vector2 at);
/// In equal steps, one a frame.
void MoveTo(Vector2 to, int frames = 1);
void Release();
void Tap(Vector2 at);
/// Taps the reachable control whose path ends in `path`; false when there is none.
bool Tap(std::string_view path);
/// Lets go while still moving.
void Drag(Vector2 from, Vector2 to, int frames = 10);

} // namespace Finger

} // namespace Corvel
