#pragma once

#include "engine/data/Fields.h"

namespace Corvel {

/// How often the party's bots wear a hero's skin, and an outfit with it.
struct BotSkinsConfig {
    float CharacterPowerSkinProbability = 0.3f;
    float OutfitProbability = 0.3f;
    CORVEL_FIELDS(CharacterPowerSkinProbability, OutfitProbability)
};

} // namespace Corvel
