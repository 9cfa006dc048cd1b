#pragma once

#include "characters/model/CharacterModelBase.h"

namespace Corvel {

class CharacterPowerModel;

/// One of the player's characters. Its progress is read from the save, and written to it, at every use.
class CharacterModel final : public CharacterModelBase {
public:
    /// The whole-number level of older saves.
    static constexpr std::string_view CharacterLegacyLevelKeyPrefix = "CharactersDataModel.CharacterLevel_";
    static constexpr std::string_view CharacterFloatLevelKeyPrefix = "CharactersDataModel.CharacterFloatLevel_";
    static constexpr std::string_view CharacterCardCountKeyPrefix = "CharactersDataModel.CharacterCardCount_";
    static constexpr std::string_view CharacterIsNewKeyPrefix = "CharactersDataModel.CharacterIsNew_";

    CharacterModel(CharacterConfig config, bool initializePowerModels);
    explicit CharacterModel(Handle<SkinModel> legacySkin);

    /// 0 while it is locked. An upgrade may add a fraction.
    float InternalLevel() const override;
    void SetInternalLevel(float level);
    bool IsUnlocked() const { return InternalLevel() > 0.f; }
    int VisibleLevel() const override;
    bool IsMaxLevel() const;
    int CardCount() const;
    void SetCardCount(int count);
    bool IsNew() const;
    void SetIsNew(bool isNew);
    std::vector<Handle<CharacterPowerModel>> GetPowerModels() const;

    void AddLevelInternal(float count, bool markAsNew);
    void AddCardCountInternal(int count);
    void ResetInternal();
    /// The powers' ranks follow the stored level; also for when the save was changed behind the model.
    void UpdateRanks();

private:
    std::string Key(std::string_view prefix) const { return std::string(prefix) + Id(); }
    void MigrateLegacyLevel();
};

} // namespace Corvel
