#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Node;
class ParticleSystem;
class TrailRenderer;

/// Particles and a ribbon that travel together, on one node.
struct EdgeStreamer {
    explicit operator bool() const { return static_cast<bool>(System); }

    /// From nothing.
    void Play() const;
    /// What has been emitted fades away.
    void Stop() const;
    void StopAndClear() const;

    Handle<ParticleSystem> System;
    Handle<TrailRenderer> Trail;
};

/// The templates of what a ride shows. Each tier, from 1, has a colour of its own; tier 0 is the ride without tiers.
/// They travel toward +y, and are made at rest.
namespace EdgeEffects {

EdgeStreamer BuildSparks(Node& parent, int tier);
EdgeStreamer BuildCharacterTrail(Node& parent, int tier);
Handle<ParticleSystem> BuildCharge(Node& parent, int tier);
Handle<ParticleSystem> BuildLaunch(Node& parent, int tier);

} // namespace EdgeEffects

} // namespace Corvel
