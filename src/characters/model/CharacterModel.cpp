/*
 * Keeps a character's level, cards and new mark in storage under keys of its own, and the getters
 * read them from there each time. Levels are fractional inside and limited by the rarity; the
 * visible level is derived from them and the ranks of the powers. A level change goes in a fixed
 * order: store, update ranks, then fire the event, so that listeners see everything updated.
 */
#include "characters/model/CharacterModel.h"

#include "characters/CharactersUtils.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/model/CharactersDataModel.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"

#include <algorithm>

namespace Corvel {

CharacterModel::CharacterModel(CharacterConfig config, bool initializePowerModels)
    : CharacterModelBase(std::move(config)) {
    // Migration goes first, so that an old level above the rarity's maximum is clamped too, and
    // the power models are made only after that.
    MigrateLegacyLevel();
    if (const CharacterRarityConfig* rarity = CharactersUtils::GetRarityConfig(Config().Rarity)) {
        SetInternalLevel(Math::Clamp<float>(InternalLevel(), 0.f, rarity->MaxLevel));
    }
    if (initializePowerModels) {
        InitializePowerModels();
    }
}

CharacterModel::CharacterModel(Handle<SkinModel> legacySkin) : CharacterModelBase(std::move(legacySkin)) {}

void CharacterModel::MigrateLegacyLevel() {
    const auto wholeLevel = static_cast<float>(VandorStorage::GetInt(Key(CharacterLegacyLevelKeyPrefix)));
    // An old 3 replaces a 2.4 but leaves a 3.6 alone. A character below 1 that has cards or is
    // marked new is raised to 1.
    if (InternalLevel() < wholeLevel) {
        SetInternalLevel(wholeLevel);
    } else if (InternalLevel() < 1.f && (CardCount() > 0 || IsNew())) {
        SetInternalLevel(1.f);
    }
}

float CharacterModel::InternalLevel() const {
    return IsLegacy() ? 0.f : VandorStorage::GetFloat(Key(CharacterFloatLevelKeyPrefix));
}

void CharacterModel::SetInternalLevel(float level) {
    VandorStorage::SetFloat(Key(CharacterFloatLevelKeyPrefix), level);
}

int CharacterModel::VisibleLevel() const {
    const float level = InternalLevel();
    const CharacterRarityConfig* rarity = level > 0.f ? CharactersUtils::GetRarityConfig(Config().Rarity) : nullptr;
    int visible = 1;
    if (!rarity || PowerModels().empty()) {
        return visible;
    }
    // With evolutions at 3 and 6, ranks 2 and 1 and level 4, the first round adds 2 + 1, the
    // second adds 1, and the result is 5. A level of exactly 3 counts that evolution and stops at
    // 4.
    for (std::size_t index = 0; index < rarity->EvolutionsLevels.size(); ++index) {
        if (index >= PowerModels().size()) {
            return visible;
        }
        const auto evolution = static_cast<float>(rarity->EvolutionsLevels[index]);
        visible += PowerModels()[index]->Rank() + (level >= evolution ? 1 : 0);
        if (level <= evolution) {
            return visible;
        }
    }
    return visible + PowerModels().back()->Rank();
}

bool CharacterModel::IsMaxLevel() const {
    // The check for an empty list matters, as all_of is true for one.
    return InternalLevel() > 1.f && !PowerModels().empty() &&
           std::ranges::all_of(PowerModels(), [](const auto& power) { return power->Maxed(); });
}

int CharacterModel::CardCount() const {
    return VandorStorage::GetInt(Key(CharacterCardCountKeyPrefix));
}

void CharacterModel::SetCardCount(int count) {
    VandorStorage::SetInt(Key(CharacterCardCountKeyPrefix), count);
}

bool CharacterModel::IsNew() const {
    return VandorStorage::GetInt(Key(CharacterIsNewKeyPrefix)) == 1;
}

void CharacterModel::SetIsNew(bool isNew) {
    VandorStorage::SetInt(Key(CharacterIsNewKeyPrefix), isNew ? 1 : 0);
}

std::vector<Handle<CharacterPowerModel>> CharacterModel::GetPowerModels() const {
    std::vector<Handle<CharacterPowerModel>> powers;
    for (const Ref<ICharacterPowerModel>& power : PowerModels()) {
        powers.emplace_back(power.As<CharacterPowerModel>());
    }
    return powers;
}

void CharacterModel::AddLevelInternal(float count, bool markAsNew) {
    // Asked before the level changes, and stored even if the rarity is unknown and the method
    // returns below.
    if (!IsUnlocked() && markAsNew) {
        SetIsNew(true);
        CharactersDataModel::MarkPowersDiscovered();
    }
    const CharacterRarityConfig* rarity = CharactersUtils::GetRarityConfig(Config().Rarity);
    if (!rarity) {
        return;
    }
    SetInternalLevel(Math::Clamp<float>(InternalLevel() + count, 0.f, rarity->MaxLevel));
    UpdateRanks();
    EventBus::FireCharacterLevelChanged(this);
}

void CharacterModel::AddCardCountInternal(int count) {
    // The sum is made as a double so that it cannot overflow an int; 3 cards less 5 gives 0.
    SetCardCount(std::max(0, Math::TruncateToInt(static_cast<double>(CardCount()) + count)));
    EventBus::FireCharacterCardCountChanged(this);
}

// The new mark is left as it is.
void CharacterModel::ResetInternal() {
    SetInternalLevel(0.f);
    SetCardCount(0);
    UpdateRanks();
    EventBus::FireCharacterLevelChanged(this);
    EventBus::FireCharacterCardCountChanged(this);
}

void CharacterModel::UpdateRanks() {
    for (const Ref<ICharacterPowerModel>& power : PowerModels()) {
        power->UpdateRank(Id(), InternalLevel());
    }
}

} // namespace Corvel
