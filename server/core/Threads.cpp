#include "server/core/Threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace Corvel::Server {
namespace {

/// What `sched_setattr` takes, as the kernel lays it out; the C library offers no wrapper.
struct SchedulingAttributes {
    std::uint32_t Size = sizeof(SchedulingAttributes);
    std::uint32_t Policy = SCHED_OTHER;
    std::uint64_t Flags = 0;
    std::int32_t Nice = 0;
    std::uint32_t Priority = 0;
    /// For the ordinary policy, the length of the thread's turn, in nanoseconds.
    std::uint64_t Runtime = 0;
    std::uint64_t Deadline = 0;
    std::uint64_t Period = 0;
    std::uint32_t UtilisationMin = 0;
    std::uint32_t UtilisationMax = 0;
};

constexpr std::uint64_t ResetOnFork = 0x01;

} // namespace

void NameThisThread(std::string_view name) {
    const std::string kept(name.substr(0, 15));
    pthread_setname_np(pthread_self(), kept.c_str());
}

std::chrono::microseconds PreferTurns(std::chrono::microseconds turn) {
    // As the thread runs now, its policy and niceness kept: an operator who runs the server in the background or
    // under a real-time policy has chosen.
    SchedulingAttributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof(attributes), 0) != 0 ||
        (attributes.Policy != SCHED_OTHER && attributes.Policy != SCHED_BATCH)) {
        return {};
    }
    const auto had =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(attributes.Runtime));
    attributes.Size = sizeof(attributes);
    attributes.Runtime = std::uint64_t(std::chrono::nanoseconds(turn).count());
    // Of what it reads, only this is a setting of the thread's: the rest would ask for more than a turn's length.
    attributes.Flags &= ResetOnFork;
    syscall(SYS_sched_setattr, 0, &attributes, 0);
    return had;
}

} // namespace Corvel::Server
