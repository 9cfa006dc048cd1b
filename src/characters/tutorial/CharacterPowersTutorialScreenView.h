#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Explains a character's powers before its first match.
// TODO(characters/tutorial): the screen
class CharacterPowersTutorialScreenView {
public:
    static bool ShouldAppear() { return false; }
    static void Open(const CancellationToken&, const Action& /*validationCallback*/) {}
};

} // namespace Corvel
