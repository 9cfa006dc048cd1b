#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// Keeps the player's public profile in step with the game.
// TODO(backend/services): everything but what the skins call
class NakamaPlayerService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void UpdateSkinId(const std::string& /*skinId*/) {}
};

} // namespace Corvel
