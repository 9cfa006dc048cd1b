/*
 * Runs a real local match and applies the debug options to it, then inspects the verified frame
 * for the result. The options find their match through DefaultRunner, so the fixture publishes its
 * own runner there and withdraws it afterwards. Freezing and taking control show in the frame at
 * once, whereas the cheats sent as commands need further ticks.
 */
#include "online/lockstep/session/DefaultRunner.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/support/SampleMatch.h"
#include "qa/debug/SROptions.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using namespace Simulation;
using Lockstep::DefaultRunner;
using Lockstep::Entity;

/// A debug match of one human and four bots, the only kind that takes cheats.
SampleMatch DebugMatch() {
    SampleMatch sample(MatchRecipe{.Humans = 1, .Bots = 4});
    sample.Config.IsDebugMatch = true;
    return sample;
}

/// A local match, played as the game would.
class SROptionsTest : public EngineTest {
protected:
    SROptionsTest() : _sample(DebugMatch()), _runner(_sample.Arguments()) {
        // The match gets its player and 30 ticks to start before the runner is published, so that
        // the options meet a running session with its bots in place.
        _runner.AddPlayer(_sample.Humans[0].Encode());
        RunTicks(30);
        DefaultRunner::Set(&_runner);
    }

    // The members are destroyed after this body, so the shared pointer is cleared while the runner
    // still exists.
    ~SROptionsTest() override { DefaultRunner::Set(nullptr); }

    void RunTicks(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            _runner.Update(TickTime);
        }
    }

    Frame& Verified() const { return *MatchGame::VerifiedFrame(_runner); }

    // Valid only once a cheat has created the singleton; before that the pointer is null, as the
    // first test checks.
    const SimulationCheats& Cheats() const { return *Verified().TryGetSingleton<SimulationCheats>(); }

    // Must stay declared ahead of _runner, whose initialiser reads the sample's arguments.
    SampleMatch _sample;
    Lockstep::SessionRunner _runner;
};

TEST_F(SROptionsTest, NothingHappensWithoutARunningSession) {
    DefaultRunner::Set(nullptr);
    EXPECT_TRUE(SROptions::GetBotsList().empty());
    SROptions::ToggleFreezeBots(true);
    SROptions::TakeControlOverBot("E.3.1");
    SROptions().KillAllBots();
    DefaultRunner::Set(&_runner);
    // No singleton means that none of the calls above touched this match.
    EXPECT_EQ(Verified().TryGetSingleton<SimulationCheats>(), nullptr);
}

TEST_F(SROptionsTest, TheBotsAreListedByIndexUnderTheirNames) {
    const auto bots = SROptions::GetBotsList();
    ASSERT_EQ(bots.size(), 4u);
    const auto sorted = SROptions::GetSortedBots(Verified());
    EXPECT_TRUE(std::ranges::is_sorted(sorted, {}, &Entity::Index));
    EXPECT_EQ(bots[0].Title, "Bot 0");
    // The id handed to the menu is text that has to parse back to the same entity.
    EXPECT_EQ(Entity::Parse(bots[0].Id), sorted[0]);
}

TEST_F(SROptionsTest, TakingControlFreezesEveryoneAndReleasingGivesItBack) {
    const auto bots = SROptions::GetBotsList();
    // An id that does not parse must be ignored without creating any control state.
    SROptions::TakeControlOverBot("not an entity");
    EXPECT_EQ(Verified().TryGetSingleton<CheatControlledByPlayer>(), nullptr);

    SROptions::TakeControlOverBot(bots[1].Id);
    // Points into the frame, so it may be used only until control is released below; after that
    // the singleton is looked up afresh.
    const auto* control = Verified().TryGetSingleton<CheatControlledByPlayer>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ControlledEntity, Entity::Parse(bots[1].Id));
    EXPECT_EQ(control->PlayerRef, _runner.LocalPlayer());
    EXPECT_TRUE(Cheats().AreBotsFrozen && Cheats().IsLocalPlayerFrozen);
    EXPECT_TRUE(Verified().Has<IsCheatFrozen>(control->ControlledEntity));
    EXPECT_FALSE(Verified().Has<IsMoving>(control->ControlledEntity));

    // Only the controlled bot is thawed here, which gives it IsMoving back. Releasing control then
    // clears the freeze on the other bots and on the player.
    SROptions::ToggleFreezeControlledBot(false);
    EXPECT_TRUE(Verified().Has<IsMoving>(control->ControlledEntity));
    SROptions::ReleaseControlToPlayer(false);
    EXPECT_EQ(Verified().TryGetSingleton<CheatControlledByPlayer>(), nullptr);
    EXPECT_FALSE(Cheats().AreBotsFrozen || Cheats().IsLocalPlayerFrozen);
}

TEST_F(SROptionsTest, TheCommandCheatsReachTheSimulation) {
    int deaths = 0;
    // The handler writes to deaths by reference, so the counter is declared first and outlives the
    // subscription.
    const auto subscription = _runner.Events().Subscribe<EventOnPlayerDeath>([&deaths](const auto&) { ++deaths; });
    SROptions options;
    options.SetRespawnTime(2.5f);
    options.KillAllBots();
    // Commands are carried out by the simulation, so nothing can be checked until it has ticked.
    RunTicks(60);
    ASSERT_NE(Verified().TryGetSingleton<SimulationCheats>(), nullptr);
    EXPECT_EQ(Cheats().CheatRespawnTime, Lockstep::Fixed::FromFloat(2.5f));
    // The four deaths match the four bots in the match recipe.
    EXPECT_EQ(deaths, 4);
}

} // namespace
} // namespace Corvel
