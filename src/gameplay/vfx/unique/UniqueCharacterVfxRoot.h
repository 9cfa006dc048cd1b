#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class PremiumSkinVfxHelper;

/// The root of a character's own effect.
// TODO(gameplay/vfx): everything but what a skin's view calls
class UniqueCharacterVfxRoot final : public Component {
public:
    Handle<PremiumSkinVfxHelper> Helper() const { return {}; }
    void ApplyUiSorting(int /*sortingOrder*/) {}
};

} // namespace Corvel
