#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// While on, a character whose skin has an animation of its own for triggering its powers plays it; otherwise the
/// generic punch and celebration play.
struct CharacterPowersAnimationsConfig : GatedFeatureConfig {};

} // namespace Corvel
