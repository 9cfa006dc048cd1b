#pragma once

namespace Corvel {

/// A skin's colours for effects.
// TODO(gameplay/vfx): everything but what the player calls
struct VfxColorPalette {};

} // namespace Corvel
