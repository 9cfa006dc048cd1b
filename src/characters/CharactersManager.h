#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Holds the characters.
// TODO(characters): everything but what the player calls
class CharactersManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CanShowPowers() const { return false; }
};

} // namespace Corvel
