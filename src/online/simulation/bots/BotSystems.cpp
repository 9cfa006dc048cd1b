/*
 * Seeds a random stream for each bot as it is added, resets a handicapped bot's goals when its
 * trail ends, and runs the behaviour tree of active bots on verified frames. The seed comes from
 * simulation state alone, so peers that agree on the frame also agree on the bot's choices. The
 * tree gets the bot's components through one context, built anew for each bot and frame.
 */
#include "online/simulation/bots/BotSystems.h"

#include "online/simulation/content/BotTrees.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation {
namespace {

// The factor is odd, so multiplying modulo 2^32 loses nothing: seeds that differ still differ
// after mixing in the same value. Mix(2, 5) is 794 ^ 5 = 799.
std::uint32_t Mix(std::uint32_t seed, std::integral auto value) {
    return seed * 397 ^ static_cast<std::uint32_t>(value);
}

} // namespace

void BotsInitializeSystem::OnBotAdded(Frame& frame, Entity bot) {
    std::uint32_t seed = Mix(Mix(static_cast<std::uint32_t>(frame.Number()), bot.Index), frame.UpdateRate());
    if (frame.Config().IsTeamBattle()) {
        seed = Mix(seed, frame.Config().Seed);
        // Adds the component with its defaults where it is missing and keeps one that is already
        // there.
        frame.Set(bot, frame.GetOrDefault<BotHumanizer>(bot));
    }
    frame.Get<Bot>(bot).Rng = Lockstep::RandomStream::Seeded(static_cast<std::int32_t>(seed));
}

void BotsInitializeSystem::OnActiveTrailRemoved(Frame& frame, Entity trail) {
    const Entity owner = EntityHelpers::OwnerOf(frame, trail);
    auto* humanizer = frame.TryGet<BotHumanizer>(owner);
    // Tests the pointer first, since an owner without a humanizer has nothing to reset.
    if (!humanizer || TeamUtils::BotHandicap(frame, owner) <= Tiny) {
        return;
    }
    humanizer->RelaunchReadyTick = BotHumanizer::NotWaiting;
    if (auto* agent = frame.TryGet<NavigationAgent>(owner)) {
        agent->SetTargets({});
    }
}

void BotsBTSystem::Update(Frame& frame) {
    // Paths and steering change only on verified frames, so whatever a predicted frame planned would be thrown away.
    if (frame.IsPredicted()) {
        return;
    }
    for (const Entity bot :
         frame.Filter<BehaviourAgent, BehaviourBlackboard, Transform2D, NavigationAgent, Bot, ActiveState>()) {
        AIContextUser context{.Match = frame,
                              .Self = bot,
                              .Transform = frame.Get<Transform2D>(bot),
                              .Agent = frame.Get<NavigationAgent>(bot),
                              .Rng = frame.Get<Bot>(bot).Rng,
                              .Board = frame.Get<BehaviourBlackboard>(bot),
                              .Humanizer = frame.TryGet<BotHumanizer>(bot)};
        auto& agent = frame.Get<BehaviourAgent>(bot);
        BotTrees::Get(agent.Tree).Update(frame, agent, context);
    }
}

} // namespace Corvel::Simulation
