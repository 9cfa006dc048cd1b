#pragma once

#include <string_view>

namespace Corvel {

class Driver;

/// Moves the ring over the pad's keyboard to the key named `key` ("q", "7", "Shift", "Erase", "Space", "Done") by the
/// pad's cross alone, and presses it with A.
void PressPadKey(Driver& game, std::string_view key);
/// Types letters, digits, capitals, spaces and the signs that stand among the letters (". @ - _") on the pad's
/// keyboard.
void TypeOnPadKeys(Driver& game, std::string_view text);

} // namespace Corvel
