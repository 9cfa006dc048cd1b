#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// The C library allocator's settings the game runs with. A late match walks thousands of nodes, components and zone
/// points a frame; with the heap in huge pages those walks miss the page tables far less (about a tenth off a crowded
/// frame's time). A cut of a zone makes and drops a node for each point and edge of its outlines, thousands at once:
/// the thread's own cache of freed blocks, grown from 7 to 1024 of each size, then hands them back without the
/// allocator's bins. The allocator reads its settings once, as the process starts, from GLIBC_TUNABLES.
class HeapSettings {
public:
    static constexpr std::string_view Tunables = "glibc.malloc.hugetlb=1:glibc.malloc.tcache_count=1024";

    /// Starts this program again with the settings when its environment lacks them. Returns when it has them, or when
    /// it could not start again, in which case it runs on with the allocator's defaults.
    static void EnsureApplied(char** argv);
    /// The GLIBC_TUNABLES value of a child process that should run with the settings, keeping what this one was given.
    static std::string ForChild();
};

} // namespace Corvel
