/*
 * Gives a bot a character whose level is fixed at construction; the skin-only form stays at level
 * 0 and has no powers.
 */
#pragma once

#include "characters/model/CharacterModelBase.h"

namespace Corvel {

/// A bot's character, of which nothing is stored.
class DummyCharacterModel final : public CharacterModelBase {
public:
    DummyCharacterModel(CharacterConfig config, float characterLevel)
        : CharacterModelBase(std::move(config)), _level(characterLevel) {
        // _level is already set here, so the powers get their ranks from it.
        InitializePowerModels();
    }

    explicit DummyCharacterModel(Handle<SkinModel> legacySkin) : CharacterModelBase(std::move(legacySkin)) {}

    float InternalLevel() const override { return _level; }
    int VisibleLevel() const override { return Math::RoundToInt(_level); }

private:
    float _level = 0.f;
};

} // namespace Corvel
