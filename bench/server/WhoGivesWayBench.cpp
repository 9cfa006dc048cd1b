#include "server/core/WhoGivesWay.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = WhoGivesWay::Clock;
using Progress = WhoGivesWay::Progress;

/// The source of the `index`th connection of a crowd from the /64s of twelve /48s, a few connections each, beside
/// IPv4 addresses of a few /24s.
std::string SourceOf(int index) {
    if (index % 4 == 3) {
        return fmt::format("10.{}.{}.{}", index % 5, (index / 5) % 7, (index / 35) % 250);
    }
    const int site = index % 12;
    const int line = (index / 12) % 256;
    const int network = (index / 3072) % 8;
    return fmt::format("fdc7:5c0e:{:x}:{:x}{:02x}::", site, line, network);
}

/// What the loops tell of one connection in its life, on a port that holds `state.range(0)` at once: it comes, speaks,
/// is secured, calls and holds answers for a while, and then it goes, while the others stand. The time is of one
/// connection's whole life, under the lock that the loops share.
void ConnectionsLifeBesideACrowd(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    WhoGivesWay ways;
    auto now = Clock::now();
    WhoGivesWay::Id next = 1;
    std::vector<std::string> sources;
    for (int each = 0; each < crowd; ++each) {
        sources.push_back(SourceOf(each));
    }
    for (int each = 0; each < crowd; ++each) {
        const auto id = next++;
        ways.Add(id, sources[static_cast<std::size_t>(each)], now);
        ways.Reached(id, Progress::Secured);
        if (each % 3 == 0) {
            ways.SignedIn(id, fmt::format("account-{}", each % 97), Standing::Level::None);
        }
        now += std::chrono::milliseconds(1);
    }
    WhoGivesWay::Id oldest = 1;
    int turn = 0;
    for (auto _ : state) {
        const auto id = next++;
        const auto& source = sources[static_cast<std::size_t>(turn++ % crowd)];
        const auto lock = ways.TryHold();
        benchmark::DoNotOptimize(ways.AddWithin(id, source, 5000, now));
        ways.Reached(id, Progress::Spoke);
        ways.Reached(id, Progress::Secured);
        now += std::chrono::milliseconds(500);
        ways.Active(id, now);
        ways.Holds(id, 1);
        ways.Holds(id, 0);
        ways.Active(oldest, now);
        ways.RemoveSoon(oldest++);
        benchmark::DoNotOptimize(ways.StandingOf(id));
    }
    state.counters["connections"] = crowd;
}
BENCHMARK(ConnectionsLifeBesideACrowd)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

/// A newcomer at a full port, `state.range(0)` connections: the one that gives way is found and taken out, and the
/// newcomer listed.
void NewcomerAtAFullPort(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    WhoGivesWay ways;
    auto now = Clock::now();
    WhoGivesWay::Id next = 1;
    for (int each = 0; each < crowd; ++each) {
        ways.Add(next++, SourceOf(each), now);
    }
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ways.TakeOutForNewcomer(now));
        ways.Add(next++, SourceOf(turn++), now);
        now += std::chrono::milliseconds(1);
    }
    state.counters["connections"] = crowd;
}
BENCHMARK(NewcomerAtAFullPort)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvel::Server
