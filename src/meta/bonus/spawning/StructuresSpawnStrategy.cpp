/*
 * Lays prize structures over the arena once, then keeps live objects only for the slots near the
 * player. TryRun turns the configured pool into weighted entries, tiles the arena with cells and
 * fills _slots. UpdateCulling walks those slots, taking instances from the pool for the ones
 * inside its rectangle and giving back the ones that left it. _slotByInstance leads from a live
 * instance back to its slot, so it has to change together with slot.Instance. A tier wave changes
 * only the kind that is shown, and its swaps wait for the next UpdateCulling.
 */
#include "meta/bonus/spawning/StructuresSpawnStrategy.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/config/BonusGameStructuresConfig.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/BonusGameStructuresDataModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Corvel {

namespace {

// Half the square root of 3. With odd rows shifted by half a step, this row spacing puts
// neighbours in adjacent rows exactly one step apart, as they are within a row.
constexpr float HexRowFactor = 0.8660254f;

/// One element of the remote pool.
struct BonusGameStructurePoolEntryJson {
    std::string Id;
    // Anything below 1, as when the field is left out, falls back to the entry's own SpawnWeight.
    int Weight = -1;
    CORVEL_FIELDS(Id, Weight)
};

bool IsAttracted(const Spawnable& instance) {
    const auto* pickup = dynamic_cast<const AttractableSpawnable*>(&instance);
    return pickup && pickup->IsAttracted();
}

} // namespace

StructuresSpawnStrategy::StructuresSpawnStrategy(const BonusGameStructuresDataModel& dataModel,
                                                 const BonusGameStructuresConfig& config, float mapEdgeOffset,
                                                 Ref<BonusGamePool> pool,
                                                 std::function<void(BonusGamePrizeType)> onSlotSpawned,
                                                 TryResolveStructurePrize tryResolvePrize)
    : _dataModel(dataModel),
      _config(config),
      _mapEdgeOffset(mapEdgeOffset),
      _pool(std::move(pool)),
      _rng(Random::Stream().NextBits()),
      _onSlotSpawned(std::move(onSlotSpawned)),
      _tryResolvePrize(std::move(tryResolvePrize)) {}

// Returns pointers into _dataModel, which must outlive the result. An id listed twice is added
// twice and so adds up its weights. Unknown ids are logged and skipped, and text that fails to
// parse gives an empty pool. largestRadius covers only the accepted entries.
std::vector<StructuresSpawnStrategy::PoolItem> StructuresSpawnStrategy::ResolvePool(float& largestRadius) const {
    largestRadius = 0.f;
    std::vector<PoolItem> pool;
    if (_config.StructuresPoolJson.empty()) {
        return pool;
    }
    std::optional<std::vector<BonusGameStructurePoolEntryJson>> elements;
    try {
        elements = JsonSerializer::Deserialize<std::optional<std::vector<BonusGameStructurePoolEntryJson>>>(
            _config.StructuresPoolJson);
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("[StructuresSpawnStrategy] Failed to parse StructuresPoolJson: ") +
                               error.what());
        return pool;
    }
    for (const BonusGameStructurePoolEntryJson& element :
         elements.value_or(std::vector<BonusGameStructurePoolEntryJson>{})) {
        if (element.Id.empty()) {
            continue;
        }
        const BonusGameStructureEntry* entry = _dataModel.TryGet(element.Id);
        if (!entry) {
            VandorLogger::LogWarning("[StructuresSpawnStrategy] Unknown structure Id '" + element.Id +
                                     "' in pool JSON.");
            continue;
        }
        // A weight of 5 is used as it is; a weight of 0 on an entry whose SpawnWeight is 3 becomes
        // 3.
        pool.push_back({entry, element.Weight >= 1 ? element.Weight : std::max(entry->SpawnWeight, 1)});
        largestRadius = std::max(largestRadius, entry->Radius);
    }
    return pool;
}

// Returns cell centres, row by row, for the rectangle grown by the margin on each side. Counts are
// rounded up and the surplus is split evenly, so the grid stays centred. For a width of 100 from x
// = 0, a step of 22 and a margin of 10, the grown width is 120, which takes 6 columns, and the
// centres run from -5 to 105.
std::vector<Vector2> StructuresSpawnStrategy::BuildCellGrid(const Rect& rect, float step, bool hexagonal,
                                                            float margin) {
    std::vector<Vector2> cells;
    if (step <= 0.f || rect.width <= 0.f || rect.height <= 0.f) {
        return cells;
    }
    const float m = std::max(margin, 0.f);
    const Rect area{rect.x - m, rect.y - m, rect.width + 2.f * m, rect.height + 2.f * m};
    const float rowStep = hexagonal ? step * HexRowFactor : step;
    const int columns = std::max(1, static_cast<int>(std::ceil(area.width / step)));
    const int rows = std::max(1, static_cast<int>(std::ceil(area.height / rowStep)));
    const float x0 = area.x + (area.width - static_cast<float>(columns) * step) / 2.f + step / 2.f;
    const float y0 = area.y + (area.height - static_cast<float>(rows) * rowStep) / 2.f + rowStep / 2.f;
    for (int i = 0; i < rows; ++i) {
        const float shift = hexagonal && i % 2 == 1 ? step / 2.f : 0.f;
        for (int j = 0; j < columns; ++j) {
            cells.emplace_back(x0 + static_cast<float>(j) * step + shift, y0 + static_cast<float>(i) * rowStep);
        }
    }
    return cells;
}

// Draws one item in proportion to its weight; the pool must not be empty. Weights of 3, 2 and 1
// total 6: rolls 0 to 2 take the first, 3 and 4 the second, 5 the third.
const StructuresSpawnStrategy::PoolItem& StructuresSpawnStrategy::PickWeighted(const std::vector<PoolItem>& pool) {
    int total = 0;
    for (const PoolItem& item : pool) {
        total += std::max(1, item.Weight);
    }
    const int roll = _rng.Range(0, total);
    int sum = 0;
    for (const PoolItem& item : pool) {
        sum += std::max(1, item.Weight);
        if (sum > roll) {
            return item;
        }
    }
    return pool.back();
}

// True when at least one structure kept a slot. Results are appended to the lists, so a fresh
// round needs Dispose first or a new strategy.
bool StructuresSpawnStrategy::TryRun() {
    float largestRadius = 0.f;
    const std::vector<PoolItem> pool = ResolvePool(largestRadius);
    if (pool.empty()) {
        VandorLogger::LogWarning("[StructuresSpawnStrategy] No valid structures in pool.");
        return false;
    }
    if (largestRadius <= 0.f) {
        VandorLogger::LogWarning("[StructuresSpawnStrategy] All pool entries have zero radius; aborting.");
        return false;
    }
    const auto arena = _playgroundView.TryGet();
    const auto zones = _zoneManager.TryGet();
    if (!arena || !zones || !zones->MainPlayer()) {
        return false;
    }
    const Vector2 player(zones->MainPlayer()->Owner().Position());
    // The step is sized for the largest structure, so that two neighbours of any kind fit: a
    // radius of 11 and a distance of 4 give 26. The margin lets centres lie outside the walls,
    // where a structure may still reach in with some of its slots.
    std::vector<Vector2> cells =
        BuildCellGrid(arena->WallRect(), 2.f * largestRadius + _config.StructuresDistance,
                      _dataModel.PlacementGrid() == BonusGameStructurePlacementGrid::Hexagonal, largestRadius);
    // A Fisher-Yates shuffle. Every cell is tried, but the early ones get the first call on the
    // prize resolver, which may refuse kinds later on, so a fixed order would favour one side of
    // the arena.
    for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i) {
        std::swap(cells[i], cells[_rng.Range(0, i + 1)]);
    }
    for (const Vector2 cell : cells) {
        const BonusGameStructureEntry& entry = *PickWeighted(pool).Entry;
        const float degrees = _config.RandomRotation ? 90.f * static_cast<float>(_rng.Range(0, 4)) : 0.f;
        // The three lists grow together and share their indices. A cell that kept no slot is left
        // out, so its area stays open to others.
        if (EnqueueEntrySlots(entry, cell, degrees, *arena, player)) {
            _occupiedCenters.push_back(cell);
            _spawnedIds.push_back(entry.Id);
            _spawnedRadii.push_back(entry.Radius);
        }
    }
    return !_spawnedIds.empty();
}

// Places whatever part of the structure fits: each slot is judged alone, and one kept slot is
// enough for true.
bool StructuresSpawnStrategy::EnqueueEntrySlots(const BonusGameStructureEntry& entry, Vector2 center, float degrees,
                                                const PlaygroundView& arena, Vector2 playerPosition) {
    if (entry.BakedSlots.empty()) {
        VandorLogger::LogWarning("[StructuresSpawnStrategy] Entry '" + entry.Id + "' has no baked slots.");
        return false;
    }
    const float angle = degrees * std::numbers::pi_v<float> / 180.f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    bool kept = false;
    for (const auto& baked : entry.BakedSlots) {
        const Vector2 local(baked.LocalPos);
        // Rotates the offset counterclockwise about the centre; at 90 degrees (8, 0) becomes (0,
        // 8).
        const Vector2 world = center + Vector2(cos * local.x - sin * local.y, sin * local.x + cos * local.y);
        const bool nearPlayer = std::abs(world.x - playerPosition.x) <= PlayerSafeZoneHalfSide &&
                                std::abs(world.y - playerPosition.y) <= PlayerSafeZoneHalfSide;
        BonusGamePrizeType resolved{};
        // The resolver comes last on purpose. Short-circuiting keeps it from being asked about
        // slots that their position already rules out.
        if (nearPlayer || !arena.IsPositionValidFast(world, _mapEdgeOffset) ||
            !TryResolvePrizeType(baked.PrizeType, resolved)) {
            continue;
        }
        _slots.push_back({Vector3(world, 0.f), resolved, entry.Id, nullptr, resolved, false});
        // Reported at once, before the next slot is resolved, so that a resolver working from
        // these counts sees this one.
        if (_onSlotSpawned) {
            _onSlotSpawned(resolved);
        }
        kept = true;
    }
    return kept;
}

// Without a resolver the baked kind is kept, provided that the pool has it.
bool StructuresSpawnStrategy::TryResolvePrizeType(BonusGamePrizeType baked, BonusGamePrizeType& resolved) const {
    if (_tryResolvePrize) {
        return _tryResolvePrize(baked, resolved);
    }
    resolved = baked;
    return _pool && _pool->HasType(baked);
}

// Indices are gathered first and acted on afterwards, with releases ahead of new requests to the
// pool. The rectangle includes its lower edges and excludes its upper ones. A pickup already being
// attracted keeps its instance even outside, so it does not vanish on its way.
void StructuresSpawnStrategy::UpdateCulling(const Rect& rect) {
    _cullBuffer.clear();
    _materializeBuffer.clear();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const MaterializedSlot& slot = _slots[i];
        if (slot.Collected) {
            continue;
        }
        const bool inside = rect.x <= slot.WorldPos.x && slot.WorldPos.x < rect.x + rect.width &&
                            rect.y <= slot.WorldPos.y && slot.WorldPos.y < rect.y + rect.height;
        if (slot.Instance && !inside && !IsAttracted(*slot.Instance)) {
            _cullBuffer.push_back(i);
        } else if (!slot.Instance && inside) {
            _materializeBuffer.push_back(i);
        }
    }
    for (const std::size_t slot : _cullBuffer) {
        Dematerialize(slot);
    }
    for (const std::size_t slot : _materializeBuffer) {
        Materialize(slot);
    }
    // Runs last: slots materialized just above already show the right tier, so they need no swap.
    ApplyPendingTierSwaps();
}

// Shows the tier that the wave gives this position at this moment. If the pool has no instance,
// the slot stays empty and is tried again on the next update that finds it inside.
void StructuresSpawnStrategy::Materialize(std::size_t index) {
    MaterializedSlot& slot = _slots[index];
    const BonusGamePrizeType shown = ResolveTier(slot.PrizeType, slot.WorldPos);
    Ref<Spawnable> instance = _pool ? _pool->Get(shown) : nullptr;
    if (!instance) {
        return;
    }
    instance->OnSpawn(slot.WorldPos);
    instance->onCollected = [this](const Handle<Spawnable>& taken) { HandleCollected(taken); };
    _slotByInstance[instance.Get()] = index;
    slot.Instance = std::move(instance);
    slot.DisplayedType = shown;
    if (slot.ShowsUpgrade()) {
        OnItemUpgraded.Raise(slot.Instance);
    }
}

int StructuresSpawnStrategy::CountShowingUpgrade() const {
    return static_cast<int>(
        std::ranges::count_if(_slots, [](const MaterializedSlot& slot) { return slot.ShowsUpgrade(); }));
}

// Upgrades only inside the wave's circle, edge included. Squared lengths are compared to spare a
// square root: at radius 5, an offset of (3, 4) gives 25 and counts as inside.
BonusGamePrizeType StructuresSpawnStrategy::ResolveTier(BonusGamePrizeType type, Vector3 position) const {
    if (!_tierResolver) {
        return type;
    }
    const Vector2 offset{position.x - _tierWaveOrigin.x, position.y - _tierWaveOrigin.y};
    return Dot(offset, offset) <= _tierWaveRadiusSqr ? _tierResolver(type) : type;
}

// The wave starts at radius 0, so upgrades spread only as SetTierWaveRadius widens it.
void StructuresSpawnStrategy::BeginTierWave(TierResolver resolver, Vector2 origin) {
    _tierResolver = resolver;
    _tierWaveOrigin = origin;
    _tierWaveRadiusSqr = 0.f;
    _tierSwapPending = true;
}

void StructuresSpawnStrategy::SetTierWaveRadius(float radius) {
    const float squared = radius * radius;
    // Ignores changes too small to matter, which saves a pass over all the slots. At radius 10 the
    // squared value is 100 and the tolerance 0.001. The old value is kept on a skip, so tiny steps
    // add up until they pass.
    if (std::abs(squared - _tierWaveRadiusSqr) <= 1e-5f * std::max(1.f, squared)) {
        return;
    }
    _tierWaveRadiusSqr = squared;
    _tierSwapPending = true;
}

// With no resolver, ResolveTier returns each slot's own kind, so the next pass turns the upgraded
// slots back.
void StructuresSpawnStrategy::EndTierWave() {
    _tierResolver = nullptr;
    _tierSwapPending = true;
}

void StructuresSpawnStrategy::ApplyPendingTierSwaps() {
    if (!_tierSwapPending) {
        return;
    }
    _tierSwapPending = false;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const MaterializedSlot& slot = _slots[i];
        // Attracted pickups are passed over and keep the kind they show.
        if (!slot.Instance || IsAttracted(*slot.Instance)) {
            continue;
        }
        const BonusGamePrizeType wanted = ResolveTier(slot.PrizeType, slot.WorldPos);
        if (wanted != slot.DisplayedType) {
            SwapSlot(i, wanted);
        }
    }
}

// Replaces a live instance where it stands. The old one loses its callback and its map entry
// before it goes back to the pool, so it can no longer report to this slot. If the pool gives no
// replacement, the slot is left empty but uncollected, and UpdateCulling can fill it later.
void StructuresSpawnStrategy::SwapSlot(std::size_t index, BonusGamePrizeType newType) {
    MaterializedSlot& slot = _slots[index];
    const Ref<Spawnable> old = std::exchange(slot.Instance, nullptr);
    old->onCollected = nullptr;
    _slotByInstance.erase(old.Get());
    const bool showedUpgrade = old && slot.DisplayedType != slot.PrizeType;
    if (showedUpgrade) {
        OnItemUpgradeCleared.Raise(old);
    }
    _pool->ReleaseSwapped(old, showedUpgrade, /*silent=*/false, /*elapsed=*/0.f);
    Ref<Spawnable> replacement = _pool->Get(newType);
    if (!replacement) {
        return;
    }
    BonusGamePool::SpawnSwapped(*replacement, slot.WorldPos, /*silent=*/false, /*elapsed=*/0.f);
    replacement->onCollected = [this](const Handle<Spawnable>& taken) { HandleCollected(taken); };
    _slotByInstance[replacement.Get()] = index;
    slot.Instance = std::move(replacement);
    slot.DisplayedType = newType;
    if (slot.ShowsUpgrade()) {
        OnItemUpgraded.Raise(slot.Instance);
    }
}

// Takes the instance back without marking the slot as collected, so the prize returns when the
// player does. The upgrade is cleared while the slot still holds its instance.
void StructuresSpawnStrategy::Dematerialize(std::size_t index) {
    MaterializedSlot& slot = _slots[index];
    if (!slot.Instance) {
        return;
    }
    if (slot.ShowsUpgrade()) {
        OnItemUpgradeCleared.Raise(slot.Instance);
    }
    slot.Instance->onCollected = nullptr;
    _slotByInstance.erase(slot.Instance.Get());
    _pool->Release(*slot.Instance);
    slot.Instance.Reset();
}

void StructuresSpawnStrategy::HandleCollected(const Handle<Spawnable>& taken) {
    if (!taken) {
        return;
    }
    // This reference keeps the instance alive after the slot lets go of it below, as the pool and
    // the listeners still need it.
    const Ref<Spawnable> instance(taken);
    instance->onCollected = nullptr;
    const auto found = _slotByInstance.find(instance.Get());
    if (found == _slotByInstance.end()) {
        VandorLogger::LogError("[StructuresSpawnStrategy] Collected spawnable not found in tracking.");
        return;
    }
    MaterializedSlot& slot = _slots[found->second];
    _slotByInstance.erase(found);
    if (slot.ShowsUpgrade()) {
        OnItemUpgradeCleared.Raise(instance);
    }
    // Set before the listeners run. From here on UpdateCulling skips the slot, so a taken prize
    // does not come back.
    slot.Collected = true;
    slot.Instance.Reset();
    _pool->ReleaseDelayed(instance, CollectedReleaseDelay);
    OnItemCollected.Raise(instance);
    // Comes after OnItemCollected, so listeners have handled the item before it is counted.
    if (OnSlotCounted) {
        OnSlotCounted();
    }
}

// Live instances go back to the pool with their callbacks removed, since those callbacks hold a
// bare pointer to this strategy. The lists of centres, ids and radii are emptied too, so anything
// needed from them must be read earlier.
void StructuresSpawnStrategy::Dispose() {
    OnSlotCounted = nullptr;
    for (MaterializedSlot& slot : _slots) {
        if (slot.Instance) {
            slot.Instance->onCollected = nullptr;
            _pool->Release(*slot.Instance);
        }
    }
    _slots.clear();
    _slotByInstance.clear();
    _occupiedCenters.clear();
    _spawnedIds.clear();
    _spawnedRadii.clear();
    OnItemCollected.Clear();
    OnItemUpgraded.Clear();
    OnItemUpgradeCleared.Clear();
}

} // namespace Corvel
