#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

enum class GameplayFlyingTextType;

/// Shows the texts that float up from the match.
// TODO(gameplay/hud): everything but what the match calls
class FlyingTextController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    std::vector<GameplayFlyingTextType> IgnoreTypes;
};

} // namespace Corvel
