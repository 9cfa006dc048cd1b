/*
 * Works out how long a clip runs: a length of 0.5 with a last key at 0.4 and an event at 0.7 gives
 * 0.7.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Corvel {

float AnimationClip::Length() const {
    float longest = length;
    for (const AnimationTrack& track : tracks) {
        for (const AnimationCurve& curve : track.channels) {
            longest = std::max(longest, curve.EndTime());
        }
    }
    for (const AnimationEvent& event : events) {
        longest = std::max(longest, event.time);
    }
    return longest;
}

} // namespace Corvel
