#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "gameplay/bots/profiles/BotProfileModel.h"

namespace Corvel {

class PlayerBase;

enum class ChooseDestinationReasons { Default, OnZoneEnter };

/// A bot's brain. It only says where to go: the player does the steering.
class IAIController : public Object {
public:
    const Handle<PlayerBase>& GetPlayer() const { return _player; }

    /// Once, before any other use.
    virtual void Initialize(PlayerBase& player) = 0;
    virtual void SetProfile(const BotProfile& /*profile*/) {}
    virtual void UpdateAI() = 0;
    virtual void SetWayPoints(PointSpan /*waypoints*/) {}
    /// The point to steer toward now.
    virtual Vector2 GetCurrentDestination() const = 0;
    virtual Vector2 GetNextWaypoint() const = 0;
    virtual void ChooseDestinations(ChooseDestinationReasons /*reason*/) {}
    /// Puts the bot down in its own zone, without its trail.
    virtual void SetBackToZone() {}
    /// Drops the path that is followed or searched, so that it is asked for again.
    virtual void InvalidatePathfinding() {}
    virtual void Dispose() {}

    virtual void DebugForceWalkTo(Vector2 /*position*/) {}
    virtual void DebugRestoreStandardBehavior() {}

protected:
    Handle<PlayerBase> _player;
};

} // namespace Corvel
