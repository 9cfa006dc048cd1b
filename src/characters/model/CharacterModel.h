#pragma once

#include "characters/model/ICharacterModel.h"
#include "engine/object/Object.h"

namespace Corvel {

/// A character that carries powers.
// TODO(characters): everything but what the player calls
class CharacterModel final : public Object, public ICharacterModel {
public:
    bool IsLegacy() const override { return false; }
};

} // namespace Corvel
