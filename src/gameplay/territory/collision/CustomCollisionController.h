#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "gameplay/territory/collision/CollisionTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Corvel {

class CircleCollider;
class CollisionWorld;
class CustomHeadAgent;
class CustomTrigger;
class GameplayMechanicsController;
class NavGraphController;
class PhysicsBody;
class Player;
class PlaygroundView;
struct HeadPose;
struct TriggerEvent;
enum class SimulationMode;

/// Binds the `CollisionWorld` to the match while the custom collision feature is on. Until the first arena is built
/// there is no world: feeds are then dropped, and queries find nothing.
class CustomCollisionController final : public VandorBehaviour, public IService {
public:
    /// Null while the feature is off, and the engine's colliders do the work.
    static CustomCollisionController* GetInstance();

    CustomCollisionController();
    ~CustomCollisionController() override;

    void OnServiceInitialize() override;

    bool IsReady() const { return _world != nullptr; }
    /// For heads and obstacles. Null until it is ready.
    CollisionWorld* World() const { return _world.get(); }

    /// Takes the place of any other agent of that player.
    Ref<CustomHeadAgent> CreateAgent(Player& player, PhysicsBody& body, Handle<CircleCollider> wallCollider,
                                     Handle<CircleCollider> killCollider);
    bool HasDifferentAgent(int ownerId, const CustomHeadAgent& agent) const;
    void RemoveAgent(int ownerId, const CustomHeadAgent& agent);

    void UpdateZone(int ownerId, PointSpan polygon);
    void RemoveZone(int ownerId);
    /// Removes the owner's trail too.
    void UnregisterZone(int ownerId);
    std::optional<CollisionHit> OverlapPoint(Vector2 point) const;
    bool IsPointInZone(Vector2 point, int ownerId) const;

    void ResetTrail(int ownerId);
    int TrailOverlapCircle(Vector2 center, float radius, std::vector<CollisionHit>& hits, TrailOwnerFilter filter);
    std::optional<CollisionHit> TrailOverlapCircleFirst(Vector2 center, float radius, TrailOwnerFilter filter);
    std::optional<TrailCastHit> TrailCast(Vector2 origin, Vector2 direction, float distance, float radius,
                                          TrailOwnerFilter filter);
    bool TrailOverlapsCircle(Vector2 center, float radius, TrailOwnerFilter filter);

    void ClearObstacleChain(int ownerId);
    void AddObstacleChainSegment(int ownerId, Vector2 a, Vector2 b, float radius, int ignoreOwnerId);
    void AddObstacleShell(int handle, Vector2 center, float radius, float thickness, int ignoreOwnerId);
    void RemoveObstacleShell(int handle);

    /// Answers the handle to unregister it by.
    int RegisterTrigger(CustomTrigger& trigger);
    void UnregisterTrigger(int handle);

private:
    void OnFixedStep() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// After the players, who set their velocities in their own steps.
    int UpdateOrder() const override { return 1; }

    void OnPlaygroundRegenerated();
    void BuildOrResyncWorld(const PlaygroundView& arena, bool rescan);
    void CreateWorld(const PlaygroundView& arena);
    void Step();
    void SyncEnginePhysics();
    Ref<CustomHeadAgent> AgentOf(int ownerId) const;
    void OnWorldHeadMoved(const HeadPose& pose);
    void OnWorldTrailEnter(const TrailEnterHit& hit);

    void SyncTriggers();
    Handle<CustomTrigger> TriggerOf(int handle) const;
    void QueueTriggerEvent(const TriggerPair& pair, bool entered);
    void DispatchTriggerEvents();

    CachedService<PlaygroundView> _playgroundView;
    CachedService<GameplayMechanicsController> _gameplayMechanics;
    std::unique_ptr<CollisionWorld> _world;
    std::unique_ptr<NavGraphController> _navGraph;
    std::map<int, Ref<CustomHeadAgent>> _agents;
    std::vector<Ref<CustomHeadAgent>> _agentSyncBuffer;

    std::map<int, Handle<CustomTrigger>> _triggers;
    std::vector<TriggerEvent> _triggerEvents;
    std::vector<TriggerEvent> _triggerDispatch;
    int _lastTriggerHandle = 0;

    std::optional<SimulationMode> _simulationModeBefore;
    float _nextBroadphaseFlush = 0.f;
    bool _serviceInitialized = false;
};

} // namespace Corvel
