#pragma once

#include "engine/input/Key.h"
#include "engine/math/Rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {
class Driver;
}

/// The keys' ring as a player sees it: where it stands, and around what.
namespace Corvel::KeysRing {

/// About the time that a list takes to glide to where the keys sent it, and the ring to follow.
constexpr float SettleSeconds = 0.4f;

/// The path of the control in the ring, or empty.
std::string Path();
/// Presses `key`, and waits for the screen to settle.
void Strike(Driver& game, Key key);
/// Presses `key` until the ring is on a control whose path has `fragment`; false after `most` presses.
bool StrikeUntil(Driver& game, Key key, std::string_view fragment, int most = 12);

/// Whether the ring shows anywhere, on a control or resting on what Enter does.
bool Shows();
/// Where it shows, in pixels from the bottom left; none while it does not.
std::optional<Rect> Where();
/// Whether it shows around the visible text `text`, wholly.
bool IsAround(std::string_view text);

} // namespace Corvel::KeysRing
