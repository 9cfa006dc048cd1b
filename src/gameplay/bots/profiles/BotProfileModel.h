#pragma once

#include "engine/object/Object.h"

namespace Corvel {

enum class AIModel { AutoRunDefault };

/// A bot's tunables.
// TODO(gameplay/bots): everything but what territory calls
class BotProfileModel final : public Object {
public:
    void ForceSetAiModel(AIModel) {}
};

} // namespace Corvel
