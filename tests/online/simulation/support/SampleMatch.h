#pragma once

// Header only, since the benchmarks play the same matches.

#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/content/SimulationAssets.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"

namespace Corvel::Simulation {

/// One tick's time, rounded up so that n of them always make n ticks.
inline constexpr Lockstep::Microseconds TickTime = Lockstep::OneSecond / 60 + 1;

struct MatchRecipe {
    MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
    int Humans = 0;
    int Bots = 6;
    int Seed = 1;
    int Seconds = 60;
    std::string Arena = "circle_128";
    int ArenaSize = 30;
};

/// A match set up from the shipped content, as a party would set it up.
struct SampleMatch {
    explicit SampleMatch(const MatchRecipe& recipe)
        : Assets(SimulationAssets::Load()), Config(Assets->ConfigFor(recipe.Mode)) {
        Config.Seed = recipe.Seed;
        Config.MaxPlayers = recipe.Humans + recipe.Bots;
        Config.MatchTimeSeconds = recipe.Seconds;
        Config.ArenaSizeRaw = Fixed(recipe.ArenaSize).Raw;
        Settings().Arena = SimulationAssets::CreateMatchArena(*Assets->FindArena(recipe.Arena), Config);

        auto random = Lockstep::RandomStream::Seeded(recipe.Seed);
        const auto seats = TeamBattleSeatUtils::BuildSeatAssignments(TeamBattleSeatUtils::ResolveComposition(Config),
                                                                     recipe.Humans, recipe.Bots, random);
        for (const auto [team, slot] : seats.Humans) {
            Humans.push_back({fmt::format("Human {}", Humans.size()), "twin", "", team, slot});
        }
        for (const auto [team, slot] : seats.Bots) {
            Config.Bots.push_back({fmt::format("Bot {}", Config.Bots.size()), "robot", "", team, slot});
        }
    }

    MatchSettings& Settings() const { return *Assets->FindMatchSettings(Config.MatchSettings); }
    Lockstep::SessionArguments Arguments() const { return MatchGame::Arguments(Config, Assets); }

    std::shared_ptr<SimulationAssets> Assets;
    RuntimeConfig Config;
    std::vector<RuntimePlayer> Humans;
};

/// A game and its verified frame, stepped by hand.
class SteppedMatch {
public:
    explicit SteppedMatch(const SampleMatch& sample)
        : Game(sample.Arguments().Session, sample.Config, *sample.Assets), State(Game.Context()) {
        Game.Initialize(State);
        for (int slot = 0; const RuntimePlayer& human : sample.Humans) {
            Next.Messages.push_back({{slot++}, Lockstep::SlotMessageKind::PlayerAdded, human.Encode()});
        }
    }

    void Step(int ticks = 1) {
        for (; ticks > 0; --ticks) {
            Game.StepVerified(State, Next);
            Next.Messages.clear();
        }
    }

    void RunToEnd() {
        while (!State.IsMatchFinished()) {
            Step();
        }
    }

    /// Every event of this type so far.
    template <class T>
    std::vector<T> Events() {
        std::vector<T> found;
        for (const Lockstep::QueuedEvent& event : Game.Context().Events) {
            if (event.Type == typeid(T)) {
                found.push_back(*static_cast<const T*>(event.Payload.get()));
            }
        }
        return found;
    }

    MatchGame Game;
    Frame State;
    /// Its codes last; its messages go with the next step.
    Lockstep::TickInput Next;
};

/// The code of a player who drives in loops of its own size.
inline Lockstep::InputCode LoopingInput(PlayerSlot slot, int tick) {
    Input input;
    input.SetDegrees(tick / 6 * (14 + 2 * slot.Index) + 60 * slot.Index);
    return input.EncodedDirection;
}

} // namespace Corvel::Simulation
