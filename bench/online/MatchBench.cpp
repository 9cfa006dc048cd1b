#include "online/simulation/support/SampleMatch.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Corvel::Simulation {
namespace {

template <class Function>
double MillisecondsOf(Function work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// A whole match of twenty; after each tick, the rollback that a client on a slow link would do.
void TwentyPlayerMatch(benchmark::State& state) {
    constexpr int PredictedTicks = 8;
    const auto previousSink = SimulationLog::SetSink([](auto, auto) {});
    const SampleMatch sample({.Bots = 20, .ArenaSize = 60});
    double verifying = 0;
    double predicting = 0;
    int ticks = 0;
    for ([[maybe_unused]] auto iteration : state) {
        SteppedMatch match(sample);
        Frame predicted(match.Game.Context());
        while (!match.State.ExistsAny<MatchTimer>()) {
            match.Step();
        }
        for (; !match.State.IsMatchFinished(); ++ticks) {
            verifying += MillisecondsOf([&] { match.Step(); });
            predicting += MillisecondsOf([&] {
                predicted.CopyFrom(match.State);
                for (int tick = 0; tick < PredictedTicks; ++tick) {
                    match.Game.StepPredicted(predicted, match.Next);
                }
            });
            match.Game.Context().Events.clear();
        }
    }
    state.counters["online_tick_ms"] = verifying / ticks;
    state.counters["online_rollback_in_ticks"] = predicting / verifying;
    SimulationLog::SetSink(previousSink);
}
BENCHMARK(TwentyPlayerMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The dearer of the two modes, through the runner, with its checksums and events.
void SixPlayerReplay(benchmark::State& state) {
    const auto previousSink = SimulationLog::SetSink([](auto, auto) {});
    const SampleMatch sample({.Mode = MultiplayerGameMode::TeamBattle});
    Lockstep::SessionArguments arguments = sample.Arguments();
    arguments.RecordsReplay = true;
    Lockstep::SessionRunner original(arguments);
    do {
        original.Update(TickTime);
    } while (!MatchGame::VerifiedFrame(original)->IsMatchFinished());

    arguments.Replay = original.Recording();
    const double matchMilliseconds = 1000.0 * original.Verified()->Number() / original.Verified()->UpdateRate();
    for ([[maybe_unused]] auto iteration : state) {
        Lockstep::SessionRunner replay(arguments);
        state.counters["online_replay_speed"] = matchMilliseconds / MillisecondsOf([&] {
                                                    do {
                                                        replay.Update(Lockstep::OneSecond);
                                                    } while (replay.State() == Lockstep::SessionState::Running);
                                                });
    }
    SimulationLog::SetSink(previousSink);
}
BENCHMARK(SixPlayerReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace Corvel::Simulation
