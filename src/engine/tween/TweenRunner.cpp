#include "engine/tween/TweenRunner.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenTrack.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

std::vector<std::shared_ptr<TweenTrack>>& Tracks() {
    static std::vector<std::shared_ptr<TweenTrack>> tracks;
    return tracks;
}

void DropAll() {
    for (const auto& track : std::exchange(Tracks(), {})) {
        track->calls = {};
        track->Kill();
    }
}

bool IsRunning(const std::shared_ptr<TweenTrack>& track) {
    return !track->IsKilled() && !track->settings.nested;
}

/// Callbacks add tweens, so the list is walked by index and only as far as it reached at the start.
template <class Visit>
void ForEachRunning(const Visit& visit) {
    const std::size_t count = Tracks().size();
    for (std::size_t i = 0; i < std::min(count, Tracks().size()); ++i) {
        if (const auto track = Tracks()[i]; IsRunning(track)) {
            visit(track);
        }
    }
}

} // namespace

void TweenRunner::Add(std::shared_ptr<TweenTrack> track) {
    Engine::AtShutdown(DropAll);
    Tracks().push_back(std::move(track));
}

void TweenRunner::Update(TweenPhase phase) {
    ForEachRunning([phase](const std::shared_ptr<TweenTrack>& track) {
        if (track->settings.phase != phase) {
            return;
        }
        const float seconds = track->settings.unscaled ? Time::UnscaledDelta() : Time::Delta();
        try {
            track->Advance(seconds);
        } catch (...) {
            Log::Exception();
            track->Kill();
        }
    });
    std::erase_if(Tracks(), std::not_fn(IsRunning));
}

void TweenRunner::ForEach(const TweenKey& key, const std::function<void(const std::shared_ptr<TweenTrack>&)>& visit) {
    if (key.IsEmpty()) {
        return;
    }
    ForEachRunning([&](const std::shared_ptr<TweenTrack>& track) {
        if (track->settings.target == key || track->settings.id == key) {
            visit(track);
        }
    });
}

int TweenRunner::ActiveCount() {
    return static_cast<int>(std::ranges::count_if(Tracks(), IsRunning));
}

} // namespace Corvel
