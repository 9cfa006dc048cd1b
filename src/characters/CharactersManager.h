#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class CharacterModel;
class SkinModel;
/// Holds the characters.
// TODO(characters): everything but what the player calls
class CharactersManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CanShowPowers() const { return false; }
    Handle<CharacterModel> GetSelectedCharacter() const { return nullptr; }
    Ref<CharacterModel> GetRandomBotCharacter(std::span<const Handle<SkinModel>> /*excluded*/ = {}) { return nullptr; }
    Handle<SkinModel> GetRandomBotClassicSkin(std::span<const Handle<SkinModel>> /*excluded*/ = {}) { return nullptr; }
};

} // namespace Corvel
