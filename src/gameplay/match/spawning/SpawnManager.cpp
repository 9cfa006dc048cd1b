/*
 * Keeps the arena stocked with items during a match. At game start the registered spawnees are
 * expanded into a queue; one routine takes entries from its front, searches for a place, over
 * several frames if need be, and creates the item. Items that are collected, or caught in the
 * local player's zone, leave the list of live items and can put their spawnee back in the queue.
 * Those waiting to be moved are in _repositionQueue as well as in _spawnedObjects, so both lists
 * must be updated together. Seeded spawning turns off both the shuffling and the limit on
 * placement attempts.
 */
#include "gameplay/match/spawning/SpawnManager.h"

#include "core/camera/MainCameraController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnPlacement.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "meta/world/WorldController.h"
#include "qa/autorun/AutoRunSeed.h"
#include "utils/collections/ListExtensions.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Corvel {

namespace {

/// In viewport units: an item this far off the screen can go without being seen to.
const Rect ScreenWithMargin = Rect::FromMinMax({-0.1f, -0.1f}, {1.1f, 1.1f});

// With the margin, an item at a viewport x of 1.05 is off the screen but still has to wait, and
// one at 1.2 may go.
bool CanDespawnUnseen(const Spawnable& item) {
    const Handle<Camera> camera = ServiceController::Get<MainCameraController>()->GetCamera();
    return item.DespawnsImmediatelyWhenInLocalZone() ||
           !ScreenWithMargin.Contains(ToVector2(camera->WorldToViewportPoint(item.Owner().Position())));
}

bool IsInLocalZone(Vector2 position) {
    const auto zone = ServiceController::Get<GameplayZonesManager>()->GetZoneFromPoint(position);
    return zone && zone->OwnerID() == Player::LocalOwnerId && ZoneManager::IsPositionOccupied(position);
}

// Without a world service, or before any country has been recorded, this answers false and the
// remembered positions are kept.
bool HasCountryChanged() {
    const auto world = ServiceController::TryGet<WorldController>();
    return world && world->LastPlayerFillingCountry() &&
           world->LastPlayerFillingCountry() != world->CurrentPlayerPlayingCountry();
}

} // namespace

SpawnManager::SpawnManager() : _autoRunSeed(MakeRef<AutoRunSeed>()) {}

SpawnManager::~SpawnManager() = default;

void SpawnManager::OnWake() {
    EventBus::PumpTowerUsed.Subscribe(this, &SpawnManager::OnTowerUsed);
    EventBus::PumpTowerFinished.Subscribe(this, &SpawnManager::OnTowerFinished);
}

void SpawnManager::OnServiceInitialize() {
    ApplyPumpTowerConfiguration();
    VandorDebugger::TryAdd(this, "Spawn Manager");
}

void SpawnManager::OnDispose() {
    VandorDebugger::TryRemove(this);
    _spawnRoutine.Stop();
}

bool SpawnManager::IsEnabled() {
    return FeatureManager::Configuration().SpawnBalance.IsEnabled();
}

void SpawnManager::RegisterSpawnee(const Ref<Spawnee>& spawnee) {
    if (std::ranges::find(_spawnees, spawnee) == _spawnees.end()) {
        _spawnees.push_back(spawnee);
    }
}

// The spawnee is taken by value: a reference to an element of _spawnees would change under the
// first erase.
void SpawnManager::UnregisterSpawnee(Ref<Spawnee> spawnee) {
    std::erase(_spawnees, spawnee);
    std::erase(_spawnQueue, spawnee);
    // A copy, because Forget erases from the list while this loop runs.
    const auto items = _spawnedObjects;
    for (const Handle<Spawnable>& item : items | std::views::reverse) {
        if (item && item->type == spawnee->id) {
            item->OnDespawn();
            Forget(item);
            item->ReleaseInstance();
        }
    }
}

void SpawnManager::QueueForMatch(const Ref<Spawnee>& spawnee) {
    if (!spawnee->MeetsFirstTimeAppearance()) {
        return;
    }
    // Must come before GetCount, which is read next. Each queue entry stands for one item, so a
    // count of 3 adds the spawnee three times.
    spawnee->AddCount();
    for (int count = spawnee->GetCount(); count > 0; --count) {
        _spawnQueue.push_back(spawnee);
    }
}

Ref<Spawnee> SpawnManager::FindSpawnee(std::string_view id) const {
    const auto found = std::ranges::find_if(_spawnees, [id](const auto& spawnee) { return spawnee->id == id; });
    return found == _spawnees.end() ? nullptr : *found;
}

void SpawnManager::OnGameStart() {
    if (GameplayMechanicsController::HasPumpOverride()) {
        ApplyPumpTowerConfiguration();
    }
    if (HasCountryChanged()) {
        _lastGamePositioning.clear();
    }
    for (const Ref<Spawnee>& spawnee : _spawnees) {
        QueueForMatch(spawnee);
    }
    // Shuffled before the partition, which keeps the order within both groups. If A, B, C, D come
    // out of the shuffle and B and D have remembered positions, the queue becomes B, D, A, C.
    ShuffleQueue();
    // Those with a place to go back to come first, before another item takes it.
    std::ranges::stable_partition(_spawnQueue, [this](const auto& spawnee) { return HasRememberedPosition(*spawnee); });

    // Two routines at once would both draw from the same queue.
    _spawnRoutine.Stop();
    _spawnRoutine = StartRoutine(RunSpawnRoutine());
}

void SpawnManager::OnGameEnd() {
    // Only the match just ended is remembered. The positions have to be read before ReleaseAll
    // empties the list of live items.
    _lastGamePositioning.clear();
    for (const Handle<Spawnable>& item : _spawnedObjects | std::views::reverse) {
        const Ref<Spawnee> spawnee = item ? FindSpawnee(item->type) : nullptr;
        if (spawnee && spawnee->KeepLastGameSpawnPosition) {
            _lastGamePositioning.push_back({item->type, item->Owner().Position()});
        }
    }
    ReleaseAll();
    // A tower in use has left the list of items, but the match that it paints for is over.
    CancelActivePumpTowers();
}

void SpawnManager::ReleaseAll() {
    _spawnRoutine.Stop();
    _spawnQueue.clear();
    _repositionQueue.clear();
    // The list is emptied before any item is released, so nothing that runs during a release finds
    // a half-released list. Clearing onCollected keeps a release from counting as a collection,
    // which could queue a respawn.
    const auto items = std::exchange(_spawnedObjects, {});
    for (const Handle<Spawnable>& item : items | std::views::reverse) {
        if (item) {
            item->onCollected = {};
            item->ReleaseInstance();
        }
    }
}

Task<> SpawnManager::RunSpawnRoutine() {
    while (true) {
        while (_spawnQueue.empty() || !HasLocalPlayer()) {
            co_await Wait::NextFrame();
        }
        // Taken off the queue before the search, since the queue may be shuffled, extended or
        // cleared while the routine is suspended.
        const Ref<Spawnee> spawnee = _spawnQueue.front();
        _spawnQueue.erase(_spawnQueue.begin());
        // The entry is dropped, not postponed: it has left the queue already and is not put back.
        if (!spawnee->CanSpawn) {
            continue;
        }

        const std::optional<Vector3> place = co_await FindPlace(spawnee);
        if (!FindSpawnee(spawnee->id)) {
            // It was unregistered during the search.
            continue;
        }
        if (place) {
            SpawnSpawnee(*spawnee, *place, _seededSpawning);
            TrySpawnComboSiblings(*spawnee, *place);
        } else {
            // Goes to the back, so that an item that finds no room does not hold up the others.
            _spawnQueue.push_back(spawnee);
        }
    }
}

// Takes its own reference, which keeps the spawnee alive across the waits. Without a seed it gives
// up after MaxPlacementAttempts, and a frame without a local player counts as an attempt. With
// seeded spawning it keeps trying, so a failed search never changes the order of the queue.
Task<std::optional<Vector3>> SpawnManager::FindPlace(Ref<Spawnee> spawnee) {
    if (const auto remembered = TakeRememberedPosition(*spawnee)) {
        co_return remembered;
    }
    for (int attempts = 1;; ++attempts) {
        const auto point = HasLocalPlayer() ? Placement(*spawnee).GetRandomPointOnPlayground() : std::nullopt;
        if (point || (!_seededSpawning && attempts >= MaxPlacementAttempts)) {
            co_return point;
        }
        co_await Wait::NextFrame();
    }
}

std::optional<Vector3> SpawnManager::TakeRememberedPosition(const Spawnee& spawnee) {
    if (!HasRememberedPosition(spawnee)) {
        return std::nullopt;
    }
    // Always finds an entry, as HasRememberedPosition has just checked. Only the first one for
    // this id is tried.
    const auto remembered = std::ranges::find(_lastGamePositioning, spawnee.id, &RememberedPosition::Id);
    const Vector3 position = remembered->Position;
    if (!Placement(spawnee).CanReusePosition(position)) {
        return std::nullopt;
    }
    // Removed only when it is used, so no second item is sent to the same entry, and one that is
    // blocked now can be tried again later.
    _lastGamePositioning.erase(remembered);
    return position;
}

bool SpawnManager::HasRememberedPosition(const Spawnee& spawnee) const {
    return spawnee.KeepLastGameSpawnPosition &&
           std::ranges::count(_lastGamePositioning, spawnee.id, &RememberedPosition::Id) > 0;
}

Handle<Spawnable> SpawnManager::SpawnSpawnee(Spawnee& spawnee, Vector3 position, bool useSeed) {
    const Handle<Spawnable> item = spawnee.CreateInstance(Owner(), useSeed ? _autoRunSeed.Get() : nullptr);
    if (!item) {
        return nullptr;
    }
    item->OnSpawn(position);
    // Handles of items destroyed elsewhere have turned empty and are swept out here, so they do
    // not pile up.
    std::erase(_spawnedObjects, nullptr);
    _spawnedObjects.push_back(item);

    item->ComboSibling = false;
    item->repositionIfInZone = spawnee.RepositionIfInZone;
    item->respawnable = spawnee.Respawnable;
    item->type = spawnee.id;
    item->onCollected = WhileAlive(this, [this](const Handle<Spawnable>& collected) { OnCollected(collected); });
    // Raised once the item is listed and its fields are set. ComboSibling is still false at this
    // point, even for a sibling, because TrySpawnComboSiblings marks it after this method returns.
    OnSpawned.Raise(item);
    return item;
}

// Adds the companions of an item just placed. All positions are planned before the first sibling
// is created, and if the planner fails the first item stands alone.
void SpawnManager::TrySpawnComboSiblings(Spawnee& spawnee, Vector3 firstPosition) {
    if (!spawnee.ComboPlanner) {
        return;
    }
    const auto canPlace = [placement = Placement(spawnee), firstPosition](Vector3 point, std::span<const Vector3>) {
        return placement.CanPlaceComboSibling(point, firstPosition);
    };
    std::vector<Vector3> positions;
    if (!spawnee.ComboPlanner->TryPlanSiblings(firstPosition, canPlace, positions)) {
        return;
    }
    for (const Vector3 position : positions) {
        if (const auto sibling = SpawnSpawnee(spawnee, position, _seededSpawning)) {
            // Marks the sibling as one that brings no replacement when collected or moved, so a
            // combo of three puts one entry back in the queue, not three.
            sibling->ComboSibling = true;
        }
    }
}

SpawnPlacement SpawnManager::Placement(const Spawnee& spawnee) const {
    return {*this, *_playgroundView, spawnee};
}

bool SpawnManager::HasLocalPlayer() const {
    return static_cast<bool>(_zoneManager->MainPlayer());
}

void SpawnManager::OnCollected(Handle<Spawnable> item) {
    if (!item) {
        return;
    }
    // The number erased shows whether the item was still live. A second report for the same item
    // erases nothing and so cannot queue another respawn.
    const bool wasLive = std::erase(_spawnedObjects, item) > 0;
    std::erase(_repositionQueue, item);
    const Ref<Spawnee> spawnee = FindSpawnee(item->type);
    if (wasLive && spawnee && spawnee->Respawnable && !item->ComboSibling) {
        Requeue(spawnee);
    }
}

// Only marks items; OnUpdate removes them once they can go unseen. A marked item stays marked even
// if the zone no longer covers it.
void SpawnManager::CheckIfInPlayerZone() {
    for (const Handle<Spawnable>& item : _spawnedObjects) {
        if (item && item->repositionIfInZone && std::ranges::count(_repositionQueue, item) == 0 &&
            IsInLocalZone(item->Owner().Position2D())) {
            _repositionQueue.push_back(item);
        }
    }
}

void SpawnManager::OnUpdate() {
    std::erase(_repositionQueue, nullptr);
    // Runs backwards because Forget erases the current entry, and clamps the index in case a
    // despawn removes others too. From index 5 of 5, one removal gives min(4, 4) and reads entry 3
    // next; if only two entries are left, min(4, 2) reads entry 1.
    for (size_t index = _repositionQueue.size(); index > 0; index = std::min(index - 1, _repositionQueue.size())) {
        const Handle<Spawnable> item = _repositionQueue[index - 1];
        const Ref<Spawnee> spawnee = FindSpawnee(item->type);
        if (!spawnee || !CanDespawnUnseen(*item)) {
            continue;
        }
        // The replacement is queued whether or not the item is respawnable, since it is being
        // moved and nobody has collected it.
        if (!item->ComboSibling) {
            Requeue(spawnee);
        }
        // Forgotten before the animation starts, so the departing item can neither be reported as
        // collected here nor be picked again in the next frame.
        Forget(item);
        item->AnimatedDespawn();
    }
}

void SpawnManager::Requeue(const Ref<Spawnee>& spawnee) {
    _spawnQueue.push_back(spawnee);
    ShuffleQueue();
}

// Seeded runs keep the order of insertion, so the same events give the same queue.
void SpawnManager::ShuffleQueue() {
    if (!_seededSpawning) {
        ListExtensions::Shuffle(_spawnQueue);
    }
}

void SpawnManager::Forget(const Handle<Spawnable>& item) {
    item->onCollected = {};
    std::erase(_spawnedObjects, item);
    std::erase(_repositionQueue, item);
}

void SpawnManager::DisableSeededSpawning() {
    _seededSpawning = false;
    if (const auto& playground = _playgroundView.TryGet()) {
        playground->ClearSpawnSeed();
    }
}

// The playground gets the same seed object that SpawnSpawnee passes to new instances, not a
// separate one.
void SpawnManager::SetSpawnSeed(int seed) {
    _autoRunSeed->SetSeed(seed);
    if (const auto& playground = _playgroundView.TryGet()) {
        playground->SetSpawnSeed(_autoRunSeed);
    }
}

void SpawnManager::ClearAndResetForAutoRun() {
    CancelActivePumpTowers();
    ReleaseAll();
    // ReleaseAll leaves remembered positions alone, so they are cleared here to keep the last
    // match from affecting the next run.
    _lastGamePositioning.clear();
    _autoRunSeed->Reset();
}

// The id is taken by value because the coroutine may wait for the player long after the caller's
// string is gone. The item goes exactly where it is told, without the queue, a placement check or
// combo siblings.
Task<> SpawnManager::SpawnAtPositionAsync(std::string spawneeId, Vector2 position, CancellationToken token) {
    while (!HasLocalPlayer()) {
        co_await NextFrame(token);
    }
    const Ref<Spawnee> spawnee = FindSpawnee(spawneeId);
    if (!spawnee) {
        VandorLogger::LogError("[SpawnManager] No Spawnee found with id '" + spawneeId + "' for AutoRun.");
    } else if (spawnee->CanSpawn && spawnee->HasInstanceProvider()) {
        SpawnSpawnee(*spawnee, ToVector3(position), /*useSeed=*/true);
    }
}

} // namespace Corvel
