#include "utils/collections/ListExtensions.h"

namespace Corvel {

std::size_t ListExtensions::DrawIndex(std::size_t count) {
    struct OwnGenerator {
        // Seeded from a copy of the game's generator: a run can still be replayed, and the original does not move.
        RandomStream Stream{RandomStream(Random::Stream()).NextBits()};
    };
    return static_cast<std::size_t>(Engine::UntilShutdown<OwnGenerator>().Stream.Range(0, static_cast<int>(count)));
}

} // namespace Corvel
