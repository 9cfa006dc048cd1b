#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Event.h"
#include "gameplay/match/player/DeathReason.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Corvel {

class Collider;
class EdgeCollider;
class IEnemyTrain;
class IPlayer;
class IVfxColorProvider;
class Node;
class PlayerNewVfxView;
class PlayerPooledContainer;
class PlayerSpeedModel;
class SkinModel;
class SkinView;
class SkinViewConfig;
class WorldV3PlayerModel;
class ZoneBase;
template <class T>
class AssetLease;

/// Whose a zone is, as one player sees it.
enum class ZoneInfo { Own, Team, Enemy };

/// The circumstances of a death: `victim.Die({.Reason = DeathReason::zone_cut, .Killer = killer});`.
struct DeathOptions {
    bool PlayDestroyFx = true;
    /// Credits the killer, and lets the local player ask for a revive.
    bool CountKill = true;
    DeathReason Reason = DeathReason::none;
    Handle<IPlayer> Killer{};
    /// The killer takes the victim's zone only if the two touch.
    bool CheckOverlapBeforeTakingZone = false;
    bool IsTakingTerritory = true;
    /// Painted around the killer. Zero leaves it to the reason.
    float KillCircleRadius = 0.f;
    /// The ends of a corridor that joins a distant killer to its victim.
    std::optional<Vector2> TakeoverConnectorStart{};
    std::optional<Vector2> TakeoverConnectorEnd{};
};

/// How a shape is added to a player's zone.
struct DrawShapeOptions {
    bool ShowFlyingText = true;
    bool KillPlayersInsideCreatedZone = true;
    bool IgnoreTrail = false;
    /// Clips the result to the arena.
    bool CheckOverflow = true;
    /// Uses the trail even when the player stands in its zone.
    bool SafetyCirclesCase = false;
    bool IncludeTrailKills = true;
    bool PlayZoneCreationVfx = false;
};

/// A character of an offline match, as features see it.
class IPlayer {
public:
    Event<Handle<IPlayer>, ZoneInfo> EnteredZone;
    Event<Handle<IPlayer>, ZoneInfo> ExitedZone;
    Event<Vector3> TrailColliderPointAdded;
    /// The local player's change of percent, the same in hundredths, and whether this is its first reckoning.
    Event<Handle<IPlayer>, float, float, bool> PercentUpdated;
    /// With the killer's profile, if there is a killer.
    Event<Handle<IPlayer>, Handle<WorldV3PlayerModel>> ReviveRequested;
    Event<> Respawned;
    Event<bool> Hidden;
    /// The local player closed a loop that enlarged its zone.
    Event<Handle<IPlayer>> LoopClosed;
    /// Every physics step of the local player, with its length.
    Event<Handle<IPlayer>, float> StateUpdated;

    virtual int ID() const = 0;
    virtual const std::string& Name() const = 0;
    virtual Node& Transform() const = 0;
    virtual bool IsLocalPlayer() const = 0;
    virtual bool IsEnemyTrainSpeedboostEnabled() const = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool IsJumping() const = 0;
    /// Hidden inside a pump tower.
    virtual bool IsPumping() const = 0;
    virtual bool IsInOwnZone() const = 0;
    virtual bool IsInEnemyZone() const = 0;
    virtual float CurrentScale() const = 0;

    virtual Handle<PlayerSpeedModel> SpeedModel() const = 0;
    /// The id of the slow-down from an enemy's paint, or -1.
    virtual int ViscosityEffectId() const = 0;
    virtual void SetViscosityEffectId(int id) = 0;

    virtual Handle<ZoneBase> CurrentZone() const = 0;
    virtual Handle<ZoneBase> OwnZone() const = 0;
    /// The centre line of the open trail, oldest first.
    virtual const std::vector<Vector2>& Points() const = 0;
    virtual Handle<EdgeCollider> GetTrailCollider() const = 0;
    virtual void SetTrailMaskLength(float length) = 0;
    virtual std::span<const Handle<Collider>> GetAllColliders() = 0;

    virtual Handle<SkinModel> GetSkinModel() const = 0;
    virtual Handle<SkinView> GetSkinView() const = 0;
    virtual AssetLease<SkinViewConfig> ShareSkinLease() const = 0;
    virtual Ref<IVfxColorProvider> VfxColorProvider() const = 0;
    virtual Handle<PlayerNewVfxView> NewVfxView() const = 0;
    virtual Handle<PlayerPooledContainer> UIContainer() const = 0;

    virtual Handle<IEnemyTrain> Train() const = 0;
    /// What the first car of the train follows.
    virtual Handle<Node> InitialWagonTarget() const = 0;
    virtual void SetInitialWagonTarget(Handle<Node> target) = 0;

    virtual void DrawGivenShape(PointSpan shape, const DrawShapeOptions& options) = 0;
    virtual void SetHidden(bool hideCrown, bool hideName, bool hideEnemyTrain) = 0;
    virtual void SetVisible() = 0;
    virtual void Die(const DeathOptions& death) = 0;
    /// The head touched a trigger.
    virtual void OnTriggerContact(const Handle<Collider>& other) = 0;
    virtual void SetFinished() = 0;
    virtual void AddXpGained(int amount) = 0;

protected:
    ~IPlayer() = default;
};

} // namespace Corvel
