/*
 * Drives the collision world from the match's fixed step and carries its results back to players
 * and triggers. A step lets the agents feed in trails and heads, copies the trigger shapes, ticks
 * the world and then senses triggers, with queued trigger events dispatched after each of the last
 * two. World callbacks for heads go straight to the agent of that owner, while trigger contacts
 * wait in a queue. The engine's physics is switched to manual simulation as long as the world
 * exists, and the previous mode is restored on destruction.
 */
#include "gameplay/territory/collision/CustomCollisionController.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Timings.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "gameplay/territory/collision/CustomHeadAgent.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/collision/NavGraphController.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <fmt/format.h>

namespace Corvel {

// Ids are resolved to objects when the event is queued, because the trigger may be unregistered
// before the event is dispatched.
struct TriggerEvent {
    Handle<CustomTrigger> Trigger;
    TriggerContact Contact;
    bool Entered = false;
};

namespace {

constexpr float CellSize = CollisionWorld::DefaultCellSize;
constexpr int BoundsPadCells = 2;
constexpr float BroadphaseFlushInterval = 1.f;

// Set only once the feature is found to be enabled, so that callers can take a null instance as
// the sign to use the engine's colliders.
CustomCollisionController* instance = nullptr;

// Rounds outwards and then pads. With cells of 2 and a wall from -7 to 7, the cells run from
// floor(-3.5) - 2 = -6 to ceil(3.5) + 2 = 6. A plain cast would round -3.5 to -3 and lose a cell.
IntAABB BuildArenaBounds(const PlaygroundView& arena) {
    const Rect& box = arena.WallRect();
    return {Vector2Int(glm::floor(box.Min() / CellSize)) - BoundsPadCells,
            Vector2Int(glm::ceil(box.Max() / CellSize)) + BoundsPadCells};
}

/// One player's failure must not stop the step for the others.
template <class Work>
void Guarded(Work work) {
    // What is left of the failed work is skipped, and the caller goes on. Exceptions that do not
    // derive from std::exception still pass through.
    try {
        work();
    } catch (const std::exception& failure) {
        VandorLogger::LogException(failure, LogCategory::CollisionSystem);
    }
}

} // namespace

CustomCollisionController* CustomCollisionController::GetInstance() {
    return instance;
}

// Defined here because the header only declares the types held by the unique pointers and the
// event lists, and destroying those needs the full types.
CustomCollisionController::CustomCollisionController() = default;
CustomCollisionController::~CustomCollisionController() = default;

void CustomCollisionController::OnServiceInitialize() {
    if (std::exchange(_serviceInitialized, true)) {
        return;
    }
    if (!FeatureManager::Configuration().CustomCollision.IsEnabled()) {
        SetEnabled(false);
        return;
    }
    instance = this;
    EventBus::PlaygroundRegenerated.Subscribe(this, &CustomCollisionController::OnPlaygroundRegenerated);
    // The arena may have been generated before the subscription, in which case no event would
    // announce it, so it is picked up here.
    const auto& arena = _playgroundView.TryGet();
    if (arena && !arena->Points().empty()) {
        BuildOrResyncWorld(*arena, /*rescan=*/true);
    }
}

void CustomCollisionController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    // Holds a value only if a world was created, so a controller that never changed the mode does
    // not touch it.
    if (_simulationModeBefore) {
        Physics::SetSimulationMode(*_simulationModeBefore);
    }
    EventBus::PlaygroundRegenerated.UnsubscribeAll(this);
    // The graph was built on a reference to the world, so it has to go first.
    _navGraph.reset();
    _world.reset();
    _agents.clear();
    _triggers.clear();
}

void CustomCollisionController::OnPlaygroundRegenerated() {
    if (const auto& arena = _playgroundView.TryGet()) {
        BuildOrResyncWorld(*arena, /*rescan=*/false);
    }
}

// A later arena resets the existing world instead of making a new one, which keeps the event
// subscriptions and the graph's reference to the world valid. Either way the border, the agents
// and the zones must be fed in again afterwards.
void CustomCollisionController::BuildOrResyncWorld(const PlaygroundView& arena, bool rescan) {
    if (_world) {
        _navGraph->ClearRescans();
        _world->Reset(BuildArenaBounds(arena));
    } else {
        CreateWorld(arena);
    }
    _world->SetBorderPolyline(arena.WallColliderVertices(), PlaygroundView::WallEdgeRadius);

    // Agents feed themselves in at the next step. Zones only do so when they change, so they are asked.
    for (const auto& [ownerId, agent] : _agents) {
        // Makes the agent register its head again and feed its trail from the first point, since
        // it would otherwise send only what is new.
        agent->Reset();
    }
    if (const auto zones = ServiceController::TryGet<GameplayZonesManager>()) {
        for (const Handle<ZoneBase>& zone : zones->GetZones()) {
            if (zone) {
                zone->TryFeedCollisionWorld();
            }
        }
    }
    _navGraph->EnsureGraph(rescan);
}

void CustomCollisionController::CreateWorld(const PlaygroundView& arena) {
    _world =
        std::make_unique<CollisionWorld>(BuildArenaBounds(arena), CellSize, CollisionWorld::DefaultTrailEdgeRadius);
    _world->HeadMoved.Subscribe(this, &CustomCollisionController::OnWorldHeadMoved);
    _world->TrailEnter.Subscribe(this, &CustomCollisionController::OnWorldTrailEnter);
    // Trigger contacts are only queued here, so that game code never runs while the world is still
    // going through its own contacts.
    _world->TriggerEnter.Subscribe(this, [this](const TriggerPair& pair) { QueueTriggerEvent(pair, true); });
    _world->TriggerExit.Subscribe(this, [this](const TriggerPair& pair) { QueueTriggerEvent(pair, false); });
    _world->SetHeadSimulationEnabled(true);
    _navGraph = std::make_unique<NavGraphController>(*_world);

    // Runs once in the controller's life, as the world is kept until destruction. A second run
    // would save Script as the mode to restore.
    _simulationModeBefore = Physics::GetSimulationMode();
    Physics::SetSimulationMode(SimulationMode::Script);
}

// The step

void CustomCollisionController::OnUpdate() {
    if (_navGraph) {
        _navGraph->DrainRescans();
    }
}

void CustomCollisionController::OnFixedStep() {
    // Until a new arena is ready, the bots of the last one are still about, and their trails may lie outside it.
    if (_world && _playgroundView.TryGet() && _playgroundView->IsReady()) {
        // Guarded as a whole too, so that the engine's physics is still brought up to date after a
        // failed step.
        Guarded([this] { Step(); });
        SyncEnginePhysics();
    }
}

void CustomCollisionController::Step() {
    const TimedScope timed(TimedSection::CollisionTick);
    // An agent may remove itself.
    for (const auto& [ownerId, agent] : _agents) {
        _agentSyncBuffer.push_back(agent);
    }
    // The buffer's references keep an agent alive while it removes itself from the map, and
    // walking the map directly would break on that removal.
    for (const Ref<CustomHeadAgent>& agent : _agentSyncBuffer) {
        Guarded([&] { agent->SyncBeforeTick(); });
    }
    _agentSyncBuffer.clear();

    // Shapes are copied before the tick, so that the world works with where the triggers are now.
    SyncTriggers();
    _world->Tick();
    // Handlers of the tick's events run before the sensing, so a trigger they unregister is no
    // longer sensed in this step.
    DispatchTriggerEvents();
    _world->SenseTriggers();
    DispatchTriggerEvents();
}

void CustomCollisionController::SyncEnginePhysics() {
    // Only pads, ramps and tunnels still need the engine's contacts.
    const auto& mechanics = _gameplayMechanics.TryGet();
    // With no active mechanics the engine simulates only once per interval. After a run at 10.0, a
    // step at 10.5 just syncs the transforms, and the first step at or after 11.0 simulates again.
    // Active mechanics make it run in every step.
    if (!(mechanics && mechanics->HasActiveMechanics()) && Time::Now() < _nextBroadphaseFlush) {
        Physics::SyncTransforms();
        return;
    }
    _nextBroadphaseFlush = Time::Now() + BroadphaseFlushInterval;
    Physics::Simulate(Time::FixedStep());
}

// Agents

Ref<CustomHeadAgent> CustomCollisionController::CreateAgent(Player& player, PhysicsBody& body,
                                                            Handle<CircleCollider> wallCollider,
                                                            Handle<CircleCollider> killCollider) {
    // The map's reference to an earlier agent of this player is replaced, but that agent may live
    // on elsewhere and be disposed of later. HasDifferentAgent exists for that case.
    return _agents[player.OwnerID()] =
               MakeRef<CustomHeadAgent>(*this, player, body, std::move(wallCollider), std::move(killCollider));
}

Ref<CustomHeadAgent> CustomCollisionController::AgentOf(int ownerId) const {
    const auto found = _agents.find(ownerId);
    return found != _agents.end() ? found->second : nullptr;
}

// False when no agent is stored, so only a real successor blocks a teardown.
bool CustomCollisionController::HasDifferentAgent(int ownerId, const CustomHeadAgent& agent) const {
    const Ref<CustomHeadAgent> stored = AgentOf(ownerId);
    return stored && stored.Get() != &agent;
}

void CustomCollisionController::RemoveAgent(int ownerId, const CustomHeadAgent& agent) {
    if (HasDifferentAgent(ownerId, agent)) {
        VandorLogger::LogError(
            fmt::format("RemoveAgent({}): stale agent Dispose tried to remove a different live agent "
                        "— skipped, live agent preserved.",
                        ownerId),
            LogCategory::CollisionSystem, this);
        return;
    }
    _agents.erase(ownerId);
}

void CustomCollisionController::OnWorldHeadMoved(const HeadPose& pose) {
    // The local reference keeps the agent alive during the call, even if the call leads to its
    // removal from the map.
    if (const Ref<CustomHeadAgent> agent = AgentOf(pose.OwnerId)) {
        Guarded([&] { agent->ApplyPose(pose); });
    }
}

void CustomCollisionController::OnWorldTrailEnter(const TrailEnterHit& hit) {
    if (const Ref<CustomHeadAgent> agent = AgentOf(hit.HeadOwner)) {
        Guarded([&] { agent->OnTrailEnter(hit); });
    }
}

// Zones, trails and obstacles

void CustomCollisionController::UpdateZone(int ownerId, PointSpan polygon) {
    if (_world) {
        _world->RebuildZone(ownerId, polygon);
    }
}

void CustomCollisionController::RemoveZone(int ownerId) {
    if (_world) {
        _world->RemoveZone(ownerId);
    }
}

void CustomCollisionController::UnregisterZone(int ownerId) {
    RemoveZone(ownerId);
    ResetTrail(ownerId);
}

std::optional<CollisionHit> CustomCollisionController::OverlapPoint(Vector2 point) const {
    return _world ? _world->OverlapPoint(point) : std::nullopt;
}

bool CustomCollisionController::IsPointInZone(Vector2 point, int ownerId) const {
    return _world && _world->IsPointInZone(point, ownerId);
}

void CustomCollisionController::ResetTrail(int ownerId) {
    if (_world) {
        // The rescan is queued first, before the world is told to drop the owner's trail.
        _navGraph->QueueRescanOfTrail(ownerId);
        _world->ResetOwner(ownerId);
    }
}

int CustomCollisionController::TrailOverlapCircle(Vector2 center, float radius, std::vector<CollisionHit>& hits,
                                                  TrailOwnerFilter filter) {
    // Needed when there is no world, as the caller would otherwise find the hits of an earlier
    // query beside a count of 0.
    hits.clear();
    return _world ? _world->QueryTrailOverlapCircle(center, radius, hits, filter) : 0;
}

std::optional<CollisionHit> CustomCollisionController::TrailOverlapCircleFirst(Vector2 center, float radius,
                                                                               TrailOwnerFilter filter) {
    return _world ? _world->QueryTrailOverlapCircleFirst(center, radius, filter) : std::nullopt;
}

std::optional<TrailCastHit> CustomCollisionController::TrailCast(Vector2 origin, Vector2 direction, float distance,
                                                                 float radius, TrailOwnerFilter filter) {
    return _world ? _world->QueryTrailCast(origin, direction, distance, radius, filter) : std::nullopt;
}

bool CustomCollisionController::TrailOverlapsCircle(Vector2 center, float radius, TrailOwnerFilter filter) {
    return _world && _world->QueryTrailOverlapsCircle(center, radius, filter);
}

void CustomCollisionController::ClearObstacleChain(int ownerId) {
    if (_world) {
        _world->ClearObstacleChain(ownerId);
    }
}

void CustomCollisionController::AddObstacleChainSegment(int ownerId, Vector2 a, Vector2 b, float radius,
                                                        int ignoreOwnerId) {
    if (_world) {
        _world->AddObstacleChainSegment(ownerId, a, b, radius, ignoreOwnerId);
    }
}

void CustomCollisionController::AddObstacleShell(int handle, Vector2 center, float radius, float thickness,
                                                 int ignoreOwnerId) {
    if (_world) {
        _world->AddObstacleShell(handle, center, radius, thickness, ignoreOwnerId);
    }
}

void CustomCollisionController::RemoveObstacleShell(int handle) {
    if (_world) {
        _world->RemoveObstacleShell(handle);
    }
}

// Triggers

int CustomCollisionController::RegisterTrigger(CustomTrigger& trigger) {
    // Handles start at 1 and are not given out twice. They do not depend on the world, so a
    // trigger can register before the first arena exists and reaches the world at the next step.
    _triggers[++_lastTriggerHandle] = trigger;
    return _lastTriggerHandle;
}

void CustomCollisionController::UnregisterTrigger(int handle) {
    // The world raises the exits of open contacts during this call, and queueing them looks the
    // handle up in _triggers. Erasing first would leave those events without a trigger, and they
    // would be dropped at dispatch.
    if (_world) {
        _world->RemoveTrigger(handle);
    }
    _triggers.erase(handle);
}

Handle<CustomTrigger> CustomCollisionController::TriggerOf(int handle) const {
    const auto found = _triggers.find(handle);
    return found != _triggers.end() ? found->second : nullptr;
}

void CustomCollisionController::SyncTriggers() {
    const auto scope = ProfilerMarkerHelper::Auto("CollisionService.Triggers");
    // Every live trigger is sent in each step, so a change of its shape, mask or category needs no
    // notice of its own.
    for (const auto& [handle, trigger] : _triggers) {
        if (trigger) {
            const TriggerShape shape = trigger->GetWorldShape();
            _world->SetTrigger(handle, shape.A, shape.B, shape.Radius, trigger->MaskBits, trigger->CategoryBits);
        }
    }
}

// The meaning of pair.Other depends on the kind: an owner id for heads and trails, nothing for the
// border, and otherwise the handle of the trigger that was sensed.
void CustomCollisionController::QueueTriggerEvent(const TriggerPair& pair, bool entered) {
    TriggerContact contact;
    contact.Kind = pair.Kind;
    contact.Point = pair.Point;
    if (pair.Kind == CollisionCategory::Head) {
        const Ref<CustomHeadAgent> agent = AgentOf(pair.Other);
        contact.OwnerId = pair.Other;
        contact.Player = agent ? agent->GetPlayer() : nullptr;
    } else if (pair.Kind & CollisionCategory::Trails) {
        contact.OwnerId = pair.Other;
    } else if (pair.Kind != CollisionCategory::Border) {
        contact.Other = TriggerOf(pair.Other);
    }
    _triggerEvents.push_back({TriggerOf(pair.Trigger), std::move(contact), entered});
}

void CustomCollisionController::DispatchTriggerEvents() {
    if (_triggerEvents.empty()) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("CollisionService.Triggers");
    // What the handlers cause waits for the next dispatch.
    std::swap(_triggerEvents, _triggerDispatch);
    for (const TriggerEvent& event : _triggerDispatch) {
        if (!event.Trigger) {
            continue;
        }
        // The head's agent had gone by the time the event was queued, so there is no player to
        // report as entering.
        const bool isHeadOfNobody = event.Contact.Kind == CollisionCategory::Head && !event.Contact.Player;
        // Exits are raised even on a disabled trigger, so whoever saw the entry also learns of its
        // end.
        if (!event.Entered) {
            Guarded([&] { event.Trigger->Exited.Raise(event.Contact); });
        } else if (event.Trigger->IsActiveAndEnabled() && !isHeadOfNobody) {
            Guarded([&] { event.Trigger->Entered.Raise(event.Contact); });
        }
    }
    // Emptied here so that the next swap hands back an empty queue and no event is raised twice.
    _triggerDispatch.clear();
}

} // namespace Corvel
