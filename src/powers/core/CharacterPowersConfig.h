#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the characters' powers.
struct CharacterPowersConfig : GatedFeatureConfig {
    // TODO(powers/core): the other fields and their defaults
    int PowersChargerType = 0;
    int PowersTriggerType = 1;
    int FtueChestSequenceType = 1;
    /// When empty, assets/config/characters.json holds.
    std::string CharactersConfigJson;
    std::string PowersConfigJson;
    bool ShowAreaOfEffect = false;
    bool ClassicAutoEquip = true;
    bool LimitClassicAutoEquip = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PowersChargerType, PowersTriggerType, FtueChestSequenceType,
                          CharactersConfigJson, PowersConfigJson, ShowAreaOfEffect, ClassicAutoEquip,
                          LimitClassicAutoEquip)
    bool GetIsEnabledValue() const override { return true; }
};

} // namespace Corvel
