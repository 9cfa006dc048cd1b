#pragma once

namespace benchmark {
class State;
}

namespace Corvel {

/// Ends the benchmark with the reason where this machine routes no IPv6 sources on loopback: true where it did.
bool SkippedWithoutIpv6Sources(benchmark::State& state);

} // namespace Corvel
