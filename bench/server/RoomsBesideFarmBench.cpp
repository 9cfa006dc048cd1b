#include "server/support/RoomFarm.h"
#include "support/Ipv6Sources.h"

#include <benchmark/benchmark.h>

namespace Corvel::Server {
namespace {

/// 300 farmed accounts that each saved and played once, two room connections each from the /64s of thirty /48s, ask
/// a server of 1,024 open files for more than it leaves the rooms, and hold the backend's port with as many; 30
/// players who played before, each from a network of her own, then sign in to the rooms one after another, each hello
/// coming 100 ms after its connection. The share of them signed in, and how many of the farm's room connections the
/// rooms ended a second while it came back for what it does not hold.
void RoomSignInsBesideAFarm(benchmark::State& state) {
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    RoomFarmFigures seen;
    for (auto _ : state) {
        seen = RoomsBesideAFarm({.Late = std::chrono::milliseconds(100)});
    }
    state.counters["server_room_sign_ins_beside_farm"] = seen.Players == 0 ? 0 : double(seen.SignedIn) / seen.Players;
    state.counters["server_room_farm_turnover_per_s"] = seen.FarmTurnover;
    state.counters["server_room_farm_held"] = seen.FarmHeld;
    state.counters["server_room_farm_cpu"] = seen.ServerCpu;
    state.counters["server_room_sign_in_slowest_ms"] = seen.SlowestMs;
}
BENCHMARK(RoomSignInsBesideAFarm)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
