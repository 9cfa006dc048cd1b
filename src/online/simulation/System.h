#pragma once

#include "online/simulation/paths/Edge.h"

namespace Corvel::Simulation {

class Frame;

/// One rule of the match, and the catalogue of the signals that rules send each other with Frame::Raise.
/// What a system keeps in its fields is not rolled back: only what OnInit derives from the configuration, and scratch.
class System {
public:
    virtual ~System() = default;

    virtual void OnInit(Frame&) {}
    virtual void Update(Frame&) {}

    virtual void OnPlayerAdded(Frame&, PlayerSlot) {}
    virtual void OnPlayerRemoved(Frame&, PlayerSlot) {}
    virtual void OnBotAdded(Frame&, Entity /*bot*/) {}

    virtual void OnCountdownFinished(Frame&) {}
    virtual void OnMatchFinished(Frame&) {}
    virtual void OnMatchPaused(Frame&) {}
    virtual void OnMatchResumed(Frame&) {}

    virtual void OnPlayerRespawn(Frame&, Entity /*player*/, FixedVector2 /*position*/) {}
    virtual void OnPlayerDeath(Frame&, Entity /*player*/, Entity /*killer*/) {}
    virtual void OnSelfKillPlayer(Frame&, Entity /*player*/) {}

    virtual void OnTrailHit(Frame&, Entity /*headPlayer*/, Entity /*trailPlayer*/, FixedVector2 /*hit*/, int /*edge*/) {
    }
    virtual void OnTrailEdgeAdded(Frame&, Edge) {}
    virtual void OnActiveTrailRemoved(Frame&, Entity /*trail*/) {}

    virtual void OnPlayerEnterZone(Frame&, Entity /*player*/, Entity /*zone*/) {}
    virtual void OnPlayerExitZone(Frame&, Entity /*player*/, Entity /*zone*/, int /*exitIndex*/) {}
    virtual void OnZoneGrown(Frame&, Entity /*zone*/, Entity /*capturer*/, FixedBounds2 /*growth*/) {}
    virtual void OnZoneDecreased(Frame&, Entity /*zone*/) {}
    /// The zone's growth caught the player.
    virtual void OnAddedZoneHit(Frame&, Entity /*zone*/, Entity /*capturer*/, Entity /*player*/) {}
};

} // namespace Corvel::Simulation
