#pragma once

#include "characters/model/ICharacterModel.h"

namespace Corvel {

/// What the player's characters and the bots' have in common.
class CharacterModelBase : public Object, public ICharacterModel {
public:
    const std::string& Id() const final { return _config.CharacterId; }
    const CharacterConfig& Config() const final { return _config; }
    const CharacterViewConfig& ViewConfig() const final { return _viewConfig; }
    const std::vector<Ref<ICharacterPowerModel>>& PowerModels() const final { return _powerModels; }
    bool IsLegacy() const final { return Id() == LegacyId; }

    /// Does nothing when it has them already. They need the powers' configuration.
    void InitializePowerModels();

protected:
    explicit CharacterModelBase(CharacterConfig config);
    explicit CharacterModelBase(Handle<SkinModel> legacySkin);

private:
    CharacterConfig _config;
    CharacterViewConfig _viewConfig;
    std::vector<Ref<ICharacterPowerModel>> _powerModels;
};

} // namespace Corvel
