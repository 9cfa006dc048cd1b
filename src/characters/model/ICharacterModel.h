#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class SkinModel;

/// What a player plays as.
// TODO(characters): everything but what the player calls
class ICharacterModel {
public:
    virtual bool IsLegacy() const = 0;
    virtual Handle<SkinModel> Skin() const { return nullptr; }

protected:
    ~ICharacterModel() = default;
};

} // namespace Corvel
