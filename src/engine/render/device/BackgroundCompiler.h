#pragma once

#include "engine/async/JobQueue.h"
#include "engine/render/device/GpuMesh.h"
#include "engine/render/device/PipelineState.h"

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Corvel {

/// A context that shares the device's objects, for a thread of its own. The window makes them.
struct HelperContext {
    /// Makes the context current on the calling thread; false when it cannot be.
    std::function<bool()> bind;
    /// Leaves the calling thread with no context.
    std::function<void()> unbind;
};

/// Draws, on contexts beside the device's and into targets of their own, what the device will soon draw for the first
/// time. A driver that compiles a program only at its first draw with a given state, as a software one does, then
/// compiles on these threads, several programs at once, while the main loop goes on; it keeps what it compiled in its
/// shader cache, where the device's own first draw finds it. Nothing drawn here is ever seen.
class BackgroundCompiler {
public:
    /// One draw, as the device would make it into a target with `samples` samples a pixel, with or without depth and
    /// stencil.
    struct Job {
        /// The device's own, by name: the device deletes none of them until the job is finished.
        unsigned program = 0;
        std::vector<unsigned> textures;
        PipelineState pipeline;
        GpuMesh::Copy mesh;
        int samples = 1;
        bool depth = true;
        /// Counts down as the jobs of one request end.
        std::shared_ptr<std::atomic<int>> left;
    };
    /// One of the device's programs or textures, which a job binds by its name.
    struct SharedName {
        enum class Kind : std::uint8_t { Program, Texture };
        Kind kind;
        unsigned name;
        auto operator<=>(const SharedName&) const = default;
    };

    explicit BackgroundCompiler(std::vector<HelperContext> contexts);
    /// Lets the jobs still waiting go, and waits for the ones being drawn.
    ~BackgroundCompiler();
    BackgroundCompiler(const BackgroundCompiler&) = delete;
    BackgroundCompiler& operator=(const BackgroundCompiler&) = delete;

    /// False when no helper context could be made current: the jobs would then never be drawn.
    bool HasHelpers() const { return _helpers.load() > 0; }
    /// Whether every job given so far was drawn, or let go.
    bool IsIdle() const { return _unfinished.load() == 0; }
    /// Whether a job still waiting or being drawn binds the name: it must not be freed until then, or the helper would
    /// bind whatever takes the name next.
    bool Binds(SharedName name) const;
    void Add(Job job);
    /// Before every job that waits: a draw that holds the frame for it goes ahead of those compiled for later.
    void AddFirst(Job job);
    /// Lets a job of the request go that no helper has begun, for the caller to draw itself; false if there is none.
    bool Withdraw(const std::shared_ptr<std::atomic<int>>& request);

private:
    void Add(Job job, bool first);
    void Serve(const HelperContext& context);
    static void Draw(const Job& job);
    void Finish(const Job& job);
    static std::vector<SharedName> NamesOf(const Job& job);

    JobQueue<Job> _jobs;
    mutable std::mutex _boundMutex;
    /// What the jobs that are not finished bind, once for each job.
    std::multiset<SharedName> _bound;
    std::atomic<int> _helpers;
    /// Jobs waiting or being drawn.
    std::atomic<int> _unfinished = 0;
    std::vector<std::jthread> _threads;
};

} // namespace Corvel
