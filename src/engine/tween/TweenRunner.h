#pragma once

#include "engine/tween/TweenOptions.h"

#include <functional>
#include <memory>

namespace Corvel {

class TweenTrack;
struct TweenSettings;

/// Keeps the running tweens and moves them on, in the order of their creation. The engine's loop calls it.
class TweenRunner {
public:
    static void Add(std::shared_ptr<TweenTrack> track);
    /// A tween that is made during an update first moves in the next.
    static void Update(TweenPhase phase);
    /// Visits the living tweens that have the key as their target or id.
    static void ForEach(const TweenKey& key, const std::function<void(const std::shared_ptr<TweenTrack>&)>& visit);
    /// Gives a tween a new target or id: the only way to, so that a key that no tween has is known without a look at
    /// them all.
    static void SetKey(TweenTrack& track, TweenKey TweenSettings::* field, TweenKey key);
    static int ActiveCount();
};

} // namespace Corvel
