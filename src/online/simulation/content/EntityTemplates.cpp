/*
 * Defines which components a new player, bot, trail or zone starts with. Each bot is a full player
 * with three more components, and the bots of the two modes differ only in the number of the
 * behaviour tree that they carry.
 */
#include "online/simulation/content/EntityTemplates.h"

#include "online/simulation/content/BotTrees.h"

namespace Corvel::Simulation::EntityTemplates {
namespace {

constexpr Fixed TurnRate = 10;
constexpr Fixed MoveSpeed = 10;
constexpr Fixed SpeedPerKill = 0.5_fx;

Entity CreatePlayer(Frame& frame) {
    return frame.Create(Transform2D{}, PlayerLink{}, PlayerOwnedEntities{}, LastVerifiedTrailPoint{}, PlayerInput{},
                        Direction{}, RotationSpeed{TurnRate}, Speed{MoveSpeed}, SpeedIncreaseOnKill{SpeedPerKill},
                        KillCount{}, DeathCount{});
}

EntityPrototype BotRunning(std::uint8_t tree) {
    // The tree is captured by value because the returned function runs long after this call has
    // ended.
    return [tree](Frame& frame) {
        const Entity bot = CreatePlayer(frame);
        frame.Set<Bot>(bot);
        frame.Set(bot, BehaviourAgent{.Tree = tree});
        frame.Set<BehaviourBlackboard>(bot);
        return bot;
    };
}

} // namespace

SimulationPrototypes Standard() {
    // CreatePlayer is used as it stands, so a player gets no behaviour components.
    return {.Player = CreatePlayer,
            .Bot = BotRunning(BotTrees::FreeForAll),
            .TeamBattleBot = BotRunning(BotTrees::TeamBattle),
            .Trail = [](Frame& frame) { return frame.Create(Trail{}); },
            .Zone = [](Frame& frame) { return frame.Create(Zone{}); }};
}

} // namespace Corvel::Simulation::EntityTemplates
