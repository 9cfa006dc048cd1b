/*
 * Maps keys to loaders and lets all who want a key share one load. Begin answers the load that is
 * already held, or queues a new one. A pump then finishes queued loads over the coming frames,
 * unless a caller has completed them first. The catalogue and the queue only observe loads, so the
 * asset handles alone decide how long an asset lives.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetLoad.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/async/Waits.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/UntilShutdown.h"

#include <deque>
#include <map>

namespace Corvel {
namespace {

struct CatalogueEntry {
    Assets::Loader Loader;
    // Turns empty once the last asset handle is gone.
    Handle<AssetLoad> Load;
};

struct AssetCatalogue {
    std::map<std::string, CatalogueEntry, std::less<>> Entries;
    /// Observed, so that a load which nobody wants any more is never made.
    std::deque<Handle<AssetLoad>> Waiting;
    // Kept so that Enqueue can tell whether a pump is still running and never starts a second.
    Task<> Pump;
    LoadingPriority Priority = LoadingPriority::BelowNormal;
};

AssetCatalogue& Catalogue() {
    return Engine::UntilShutdown<AssetCatalogue>();
}

/// A count and not a time budget, so that a run can be replayed.
int LoadsPerFrame() {
    constexpr int AtLowest = 4;
    // Low gives 4 loads a frame, BelowNormal 8, Normal 16 and High, whose value is 4, gives 64.
    return AtLowest << static_cast<int>(Catalogue().Priority);
}

Task<> PumpAsync() {
    auto& waiting = Catalogue().Waiting;
    while (!waiting.empty()) {
        // Waiting first means that no load is finished inside the call that asked for it.
        co_await Wait::NextFrame();
        for (int budget = LoadsPerFrame(); budget > 0 && !waiting.empty();) {
            const Ref<AssetLoad> load = waiting.front();
            waiting.pop_front();
            // Loads that were dropped, or completed by a direct wait, use up none of the frame's
            // budget.
            if (load && load->Done().IsPending()) {
                load->CompleteNow();
                --budget;
            }
        }
    }
}

// The caller must keep the result: the queue's own handle does not hold it.
Ref<AssetLoad> Enqueue(const std::string& key, Assets::Loader loader) {
    const auto load = MakeRef<AssetLoad>(key, std::move(loader));
    Catalogue().Waiting.emplace_back(load);
    if (Catalogue().Pump.IsCompleted()) {
        Catalogue().Pump = PumpAsync();
    }
    return load;
}

} // namespace

void Assets::Register(std::string key, Loader loader) {
    // Replaces the observed load too, so the next request runs the new loader while old handles
    // keep the old asset.
    Catalogue().Entries.insert_or_assign(std::move(key), CatalogueEntry{std::move(loader)});
}

void Assets::RegisterTemplate(std::string key, std::function<Ref<Object>(Node&)> build) {
    Register(std::move(key), [build = std::move(build)] { return MakeRef<TemplateAsset>(build); });
}

// The file is read when the load runs, not when it is registered.
void Assets::RegisterFile(std::string key, std::string relativePath) {
    Register(std::move(key),
             [path = std::move(relativePath)] { return MakeRef<FileAsset>(Files::Read(Paths::Asset(path))); });
}

bool Assets::Contains(std::string_view key) {
    return Catalogue().Entries.contains(key);
}

bool Assets::IsLoaded(std::string_view key) {
    const auto found = Catalogue().Entries.find(key);
    return found != Catalogue().Entries.end() && found->second.Load && found->second.Load->Asset();
}

LoadingPriority Assets::BackgroundLoadingPriority() {
    return Catalogue().Priority;
}

void Assets::SetBackgroundLoadingPriority(LoadingPriority priority) {
    Catalogue().Priority = priority;
}

Ref<AssetLoad> Assets::Begin(const std::string& key) {
    if (!Contains(key)) {
        // Without a loader the load fails at once with a logged reason, so the caller gets a valid
        // handle that reports the failure. It is not stored, and a key registered later loads
        // normally.
        const auto missing = MakeRef<AssetLoad>(key, nullptr);
        missing->CompleteNow();
        return missing;
    }
    CatalogueEntry& entry = Catalogue().Entries.at(key);
    // A load that failed, or whose asset was destroyed, is tried afresh.
    if (entry.Load && (entry.Load->Done().IsPending() || entry.Load->Asset())) {
        return entry.Load;
    }
    // The loader is copied, since the entry needs it again once this load has been let go.
    const Ref<AssetLoad> load = Enqueue(key, entry.Loader);
    entry.Load = load;
    return load;
}

} // namespace Corvel
