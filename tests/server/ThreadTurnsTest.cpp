// The turns that the backend's threads ask of the scheduler, so that on a busy machine those that wake for a moment
// run soon after they wake.

#include "server/core/Threads.h"
#include "server/http2/Engine.h"
#include "server/support/TestServer.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// The turn that a thread of this process runs in, as the kernel tells it; none where it tells no such thing.
std::optional<std::chrono::microseconds> TurnOf(long thread) {
    struct {
        std::uint32_t Size;
        std::uint32_t Policy;
        std::uint64_t Flags;
        std::int32_t Nice;
        std::uint32_t Priority;
        std::uint64_t Runtime, Deadline, Period;
        std::uint32_t UtilisationMin, UtilisationMax;
    } attributes{};
    if (syscall(SYS_sched_getattr, thread, &attributes, sizeof(attributes), 0) != 0) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(attributes.Runtime));
}

/// The turn of each thread of this process, by its name.
std::multimap<std::string, std::chrono::microseconds> TurnsByName() {
    std::multimap<std::string, std::chrono::microseconds> turns;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (const auto turn = TurnOf(std::stol(task.path().filename().string()))) {
            turns.emplace(name, *turn);
        }
    }
    return turns;
}

/// Whether this kernel keeps a turn that a thread asks for.
bool TakesTurns() {
    const auto had = PreferTurns(700us);
    const bool takes = TurnOf(0) == 700us;
    PreferTurns(had);
    return takes;
}

TEST(ThreadTurns, TheDoorTheLoopsAndTheQuickWorkersRunInShortTurns) {
    if (!TakesTurns()) {
        GTEST_SKIP() << "this kernel keeps no turn that a thread asks for";
    }
    const TestServer server;
    const std::vector<std::pair<std::string, std::size_t>> threads = {
        {"backend door", 1},
        {"backend loop", std::size_t(Http2::Engine::LoopCount())},
        {"quick worker", std::size_t(Http2::Engine::QuickWorkers)}};
    // Each thread names itself as it starts.
    auto turns = TurnsByName();
    for (const auto until = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < until &&
         std::ranges::any_of(threads, [&](const auto& each) { return turns.count(each.first) < each.second; });
         turns = TurnsByName()) {
        std::this_thread::sleep_for(10ms);
    }
    for (const auto& [name, count] : threads) {
        SCOPED_TRACE(name);
        const auto [first, last] = turns.equal_range(name);
        EXPECT_GE(std::size_t(std::distance(first, last)), count);
        for (auto each = first; each != last; ++each) {
            EXPECT_EQ(each->second, Http2::Engine::ShortTurn);
        }
    }
}

} // namespace
} // namespace Corvel::Server
