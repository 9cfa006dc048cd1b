#pragma once

#include "engine/object/Object.h"
#include "gameplay/bots/brains/IAIController.h"

namespace Corvel::AIControllerFactory {

/// A new brain of the kind that the profile asks for. Automated play has its own in place of the two wandering ones.
Ref<IAIController> CreateController(const BotProfile& profile, bool useAutoRunAI = false);

} // namespace Corvel::AIControllerFactory
