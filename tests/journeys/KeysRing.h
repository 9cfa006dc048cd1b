#pragma once

#include "engine/math/Rect.h"

#include <optional>
#include <string_view>

/// The keys' ring as a player sees it: where it stands, and around what.
namespace Corvel::KeysRing {

/// Whether the ring shows anywhere, on a control or resting on what Enter does.
bool Shows();
/// Where it shows, in pixels from the bottom left; none while it does not.
std::optional<Rect> Where();
/// Whether it shows around the visible text `text`, wholly.
bool IsAround(std::string_view text);

} // namespace Corvel::KeysRing
