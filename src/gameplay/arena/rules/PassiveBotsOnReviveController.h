#pragma once

#include "gameplay/bots/profiles/BotProfileModel.h"

namespace Corvel {

/// Keeps the bots passive for a while after a revive.
// TODO(gameplay/arena): everything but what the brains call
class PassiveBotsOnReviveController {
public:
    /// Empty unless a grace is running.
    static BotProfile ActiveGraceProfile() { return nullptr; }
};

} // namespace Corvel
