#pragma once

#include "engine/platform/SystemUi.h"

namespace Corvel {

/// Gives the whole screen back to the game after a text field has had the keyboard.
class AndroidSystemUiHelper {
public:
    static void RestoreImmersiveMode() { SystemUi::HideBars(); }
};

} // namespace Corvel
