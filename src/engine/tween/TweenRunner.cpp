#include "engine/tween/TweenRunner.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenTrack.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

std::vector<std::shared_ptr<TweenTrack>>& Tracks() {
    static std::vector<std::shared_ptr<TweenTrack>> tracks;
    return tracks;
}

/// How many keys of the listed tracks, targets and ids, fall in each bucket by their hash. An empty bucket tells that
/// no listed track has the key, which is what nearly every `KillAll` of a view that has nothing running learns.
constexpr std::size_t KeyBuckets = 1024;
std::array<std::uint32_t, KeyBuckets>& KeyCounts() {
    static std::array<std::uint32_t, KeyBuckets> counts{};
    return counts;
}

std::uint32_t& KeyCount(const TweenKey& key) {
    return KeyCounts()[key.Hash() % KeyBuckets];
}

void Count(const TweenTrack& track, int change) {
    for (const TweenKey* key : {&track.settings.target, &track.settings.id}) {
        if (!key->IsEmpty()) {
            KeyCount(*key) += static_cast<std::uint32_t>(change);
        }
    }
}

void DropAll() {
    KeyCounts().fill(0);
    for (const auto& track : std::exchange(Tracks(), {})) {
        track->isListed = false;
        track->calls = {};
        track->Kill();
    }
}

bool IsRunning(const std::shared_ptr<TweenTrack>& track) {
    return !track->IsKilled() && !track->settings.nested;
}

/// Callbacks add tweens, so the list is walked by index and only as far as it reached at the start. A track is held
/// only while it is visited: the tests before need no count of their own.
template <class Test, class Visit>
void ForEachRunning(const Test& test, const Visit& visit) {
    const std::size_t count = Tracks().size();
    for (std::size_t i = 0; i < std::min(count, Tracks().size()); ++i) {
        if (const std::shared_ptr<TweenTrack>& listed = Tracks()[i]; IsRunning(listed) && test(*listed)) {
            const std::shared_ptr<TweenTrack> track = listed;
            visit(track);
        }
    }
}

} // namespace

void TweenRunner::Add(std::shared_ptr<TweenTrack> track) {
    // Whenever a track is listed, the list is dropped at shutdown, which empties it.
    if (Tracks().empty()) {
        Engine::AtShutdown(DropAll);
    }
    track->isListed = true;
    Count(*track, 1);
    Tracks().push_back(std::move(track));
}

void TweenRunner::SetKey(TweenTrack& track, TweenKey TweenSettings::* field, TweenKey key) {
    if (track.isListed) {
        Count(track, -1);
    }
    track.settings.*field = std::move(key);
    if (track.isListed) {
        Count(track, 1);
    }
}

void TweenRunner::Update(TweenPhase phase) {
    const auto isOfPhase = [phase](const TweenTrack& track) { return track.settings.phase == phase; };
    ForEachRunning(isOfPhase, [](const std::shared_ptr<TweenTrack>& track) {
        const float seconds = track->settings.unscaled ? Time::UnscaledDelta() : Time::Delta();
        try {
            track->Advance(seconds);
        } catch (...) {
            Log::Exception();
            track->Kill();
        }
    });
    std::erase_if(Tracks(), [](const std::shared_ptr<TweenTrack>& track) {
        if (IsRunning(track)) {
            return false;
        }
        Count(*track, -1);
        track->isListed = false;
        return true;
    });
}

void TweenRunner::ForEach(const TweenKey& key, const std::function<void(const std::shared_ptr<TweenTrack>&)>& visit) {
    if (key.IsEmpty() || KeyCount(key) == 0) {
        return;
    }
    const auto hasKey = [&key](const TweenTrack& track) {
        return track.settings.target == key || track.settings.id == key;
    };
    ForEachRunning(hasKey, visit);
}

int TweenRunner::ActiveCount() {
    return static_cast<int>(std::ranges::count_if(Tracks(), IsRunning));
}

} // namespace Corvel
