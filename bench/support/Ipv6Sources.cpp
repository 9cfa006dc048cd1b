/*
 * Turns the reason that loopback lacks IPv6 sources into a benchmark's error; an empty reason lets
 * it run.
 */
#include "support/Ipv6Sources.h"

#include "server/support/LoopbackIpv6.h"

#include <benchmark/benchmark.h>

namespace Corvel {

bool SkippedWithoutIpv6Sources(benchmark::State& state) {
    const auto whyNot = Server::LoopbackIpv6::WhyNot();
    if (whyNot.empty()) {
        return false;
    }
    state.SkipWithError(("No IPv6 sources: " + whyNot).c_str());
    return true;
}

} // namespace Corvel
