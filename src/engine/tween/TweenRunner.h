#pragma once

#include "engine/tween/TweenOptions.h"

#include <functional>
#include <memory>

namespace Corvel {

class TweenTrack;

/// Keeps the running tweens and moves them on, in the order of their creation. The engine's loop calls it.
class TweenRunner {
public:
    static void Add(std::shared_ptr<TweenTrack> track);
    /// A tween that is made during an update first moves in the next.
    static void Update(TweenPhase phase);
    /// Visits the living tweens that have the key as their target or id.
    static void ForEach(const TweenKey& key, const std::function<void(const std::shared_ptr<TweenTrack>&)>& visit);
    static int ActiveCount();
};

} // namespace Corvel
