#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Seeds each new bot, and makes a handicapped one think again whenever its trail ends.
class BotsInitializeSystem final : public System {
public:
    void OnBotAdded(Frame& frame, Entity bot) override;
    void OnActiveTrailRemoved(Frame& frame, Entity trail) override;
};

/// Updates the behaviour tree of each living bot.
class BotsBTSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
