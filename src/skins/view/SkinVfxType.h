#pragma once

namespace Corvel {

/// The style of a skin's ambient particles: on the move, on a card, or standing on a screen.
enum class SkinVfxType { Default = 0, Slow = 1, Idle = 2 };

} // namespace Corvel
