/*
 * Fills in the configuration, view and powers that the player's and the bots' characters share.
 */
#include "characters/model/CharacterModelBase.h"

#include "characters/CharactersUtils.h"
#include "characters/model/CharacterPowerModel.h"

namespace Corvel {

CharacterModelBase::CharacterModelBase(CharacterConfig config) : _config(std::move(config)) {
    if (const CharacterViewConfig* view = CharactersUtils::GetCharacterViewConfig(Id())) {
        _viewConfig = *view;
    }
}

CharacterModelBase::CharacterModelBase(Handle<SkinModel> legacySkin) {
    _config.CharacterId = LegacyId;
    _viewConfig.Skin = std::move(legacySkin);
}

// The base constructor cannot call this, because InternalLevel() is still pure virtual there; a
// derived class calls it once its level can be read.
void CharacterModelBase::InitializePowerModels() {
    if (!_powerModels.empty()) {
        return;
    }
    for (const PowerType type : _config.PowerTypes) {
        _powerModels.push_back(MakeRef<CharacterPowerModel>(type, Id(), InternalLevel()));
    }
}

} // namespace Corvel
