#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/match/player/IPlayer.h"

#include <vector>

namespace Corvel {

class Collider;
class CustomTrigger;
class IDefusable;
class IPlayer;
class Node;
struct TriggerContact;

/// Turns a power's effect area into kills: an opponent whose head, or optionally whose trail, enters it dies in the
/// owner's name unless a shield protects the spot. Opponents' mines and bombs that enter it are defused.
/// It listens to the engine's trigger collider on its object, or to `CustomTrigger` while the custom collision world
/// runs.
class PowerKillerCollider : public Component {
public:
    /// Raised once for each victim that this collider killed.
    Event<Handle<IPlayer>> OnPlayerKilled;

    void Setup(Handle<IPlayer> owner, DeathReason deathReason, float radius);
    void Setup(Handle<IPlayer> owner, DeathReason deathReason, bool collideOnTrails, bool checkOverlapBeforeTakingZone,
               bool killOwner, bool isTakingTerritory, bool safeZoneOnKill, bool connectorOnKill,
               Handle<Node> connectorOrigin);

    /// Authored with the effect's template; taken up at once when the component is already enabled.
    void SetCustomTrigger(Handle<CustomTrigger> trigger);
    void SetKillInsideShieldedArea(bool killInside) { _killInsideShieldedArea = killInside; }
    float TargetRadius() const { return _targetRadius; }

    /// What the engine trigger on the object reports.
    void OnTriggerEntered(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool TryKillPlayer(const Handle<Collider>& other);
    bool TryKillResolvedPlayer(const Handle<IPlayer>& victim, Vector2 hitPosition, bool trailHit);
    void KillNow(Handle<IPlayer> victim, Vector2 hitPosition, bool trailHit);
    /// What carries a kill into the next frame: this effect, or its owner once the effect has gone; none when both are
    /// off.
    const Object* NextFrameKillHost() const;
    DeathOptions MakeDeath(Vector2 hitPosition, bool trailHit) const;
    void TryDefuse(IDefusable& defusable, Vector2 position);
    bool IsProtected(Vector2 position) const;
    void UpdateTrailMask();
    void ListenToCustomTrigger();
    void StopListeningToCustomTrigger();
    Handle<IPlayer> FindPlayer(int id) const;

    bool _collideOnTrails = false;
    bool _killInsideShieldedArea = false;
    Handle<CustomTrigger> _customTrigger;
    /// The trigger of the engine's physics on the same object.
    Handle<Collider> _engineTrigger;
    Handle<IPlayer> _owner;
    DeathReason _deathReason = DeathReason::none;
    bool _checkOverlapBeforeTakingZone = false;
    float _targetRadius = 0.f;
    bool _killOwner = false;
    bool _isTakingTerritory = false;
    bool _safeZoneOnKill = false;
    bool _usesCustomTrigger = false;
    bool _connectorOnKill = false;
    Handle<Node> _connectorOrigin;
    float _safeZoneRadius = 1.f;
    std::vector<Vector2> _shapePointsBuffer;
};

} // namespace Corvel
