#pragma once

#include "engine/animation/AnimationTrack.h"

#include <string>
#include <vector>

namespace Corvel {

/// A named moment of a clip, with a number for whoever listens.
struct AnimationEvent {
    float time = 0.f;
    std::string name{};
    float value = 0.f;
};

/// Keyframes for the nodes below an animator. Times are in seconds.
///
///     {.name = "Pump",
///      .tracks = {Animate::Scale("Body", {{0, 1}, {0.1f, 1.3f}, {0.4f, 1}})},
///      .events = {{0.1f, "Pumped"}}}
struct AnimationClip {
    /// `length`, or the time of the last key or event when that is later.
    float Length() const;

    std::string name{};
    bool loop = false;
    float length = 0.f;
    std::vector<AnimationTrack> tracks{};
    std::vector<AnimationEvent> events{};
};

} // namespace Corvel
