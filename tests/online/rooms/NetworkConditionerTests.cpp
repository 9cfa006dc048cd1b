/*
 * Checks a packet queue that delays, scatters and drops, using made-up clock times instead of
 * waiting. One conditioner passes through all the stages, and each stage has to leave it empty for
 * the next count to hold.
 */
#include "online/rooms/NetworkConditioner.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using namespace std::chrono_literals;
using Packet = NetworkConditioner::Packet;

// TakeDue removes what it returns, so a later call sees only packets that are still waiting.
std::vector<Packet> TakeAll(NetworkConditioner& conditioner, NetworkConditioner::Clock::time_point now) {
    std::vector<Packet> taken;
    while (auto packet = conditioner.TakeDue(now)) {
        taken.push_back(std::move(*packet));
    }
    return taken;
}

TEST(NetworkConditioner, PacketsComeLateInTheirOrderAndSomeAreLost) {
    const auto start = NetworkConditioner::Clock::now();
    NetworkConditioner conditioner;
    for (std::uint8_t index = 0; index < 4; ++index) {
        conditioner.Push({index}, start);
    }
    EXPECT_EQ(TakeAll(conditioner, start).size(), 4u) << "without a condition nothing waits";

    conditioner.SetCondition(NetworkCondition{.LagMilliseconds = 100, .JitterMilliseconds = 30});
    for (std::uint8_t index = 0; index < 50; ++index) {
        conditioner.Push({index}, start + std::chrono::milliseconds(index));
    }
    // The earliest packet is due at 0 + 100 - 30 = 70 ms, so 69 ms is just too soon.
    EXPECT_TRUE(TakeAll(conditioner, start + 69ms).empty()) << "no packet is faster than lag less jitter";
    // The last packet is sent at 49 ms and may take 130 ms, so it is due by 179 ms.
    std::vector<Packet> arrived = TakeAll(conditioner, start + 180ms);
    ASSERT_EQ(arrived.size(), 50u) << "nor slower than lag and jitter after its sending";
    EXPECT_TRUE(std::ranges::is_sorted(arrived));

    conditioner.SetCondition(NetworkCondition{.LossPercent = 100});
    conditioner.Push({1}, start);
    EXPECT_TRUE(TakeAll(conditioner, start + 1s).empty());

    conditioner.SetCondition(NetworkCondition{.LagMilliseconds = 500});
    conditioner.Push({2}, start);
    // The packet was held until 500 ms. Clearing the condition has to free it at the start time
    // already.
    conditioner.SetCondition(std::nullopt);
    EXPECT_THAT(TakeAll(conditioner, start), testing::ElementsAre(Packet{2})) << "switched off, it lets go at once";
}

} // namespace
} // namespace Corvel
