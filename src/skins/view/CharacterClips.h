#pragma once

#include "gameplay/vfx/characters/CharacterAnimatorController.h"

namespace Corvel {

struct CharacterStyle;

/// The motion of characters. The clips move the animator's own node, which stands along y and looks toward -z.
class CharacterClips {
public:
    /// The states that all characters share, with placeholders for their clips.
    static std::shared_ptr<const AnimatorController> BaseController();
    static CharacterAnimations For(const CharacterStyle& style);
};

} // namespace Corvel
