#pragma once

#include "online/simulation/model/Types.h"

#include <functional>

namespace Corvel::Simulation {

class Frame;

/// Creates an entity with its starting components.
using EntityPrototype = std::function<Entity(Frame&)>;

/// The templates that a match creates its players, trails and zones from.
struct SimulationPrototypes {
    EntityPrototype Player;
    EntityPrototype Bot;
    /// When empty, a team battle uses Bot.
    EntityPrototype TeamBattleBot;
    EntityPrototype Trail;
    EntityPrototype Zone;

    const EntityPrototype& For(bool isBot, MultiplayerGameMode mode) const {
        if (!isBot) {
            return Player;
        }
        return mode == MultiplayerGameMode::TeamBattle && TeamBattleBot ? TeamBattleBot : Bot;
    }
};

} // namespace Corvel::Simulation
