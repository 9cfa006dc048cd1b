/*
 * Keeps live pickups only for the grid cells near the player, while the full layout stays virtual
 * in TriGridVirtualSpawn. UpdateCulling drives each pass: it gathers cells to drop, then cells to
 * fill, recycles dropped instances into new cells where the type matches, releases the rest to the
 * pool, and last swaps prizes whose type disagrees with the tier wave. Live prizes sit in a dense
 * entry list, found from a cell by an index table and from an instance by a map, and these three
 * must change together. BeginTierWave, SetTierWaveRadius and EndTierWave only record state; the
 * next UpdateCulling acts on it.
 */
#include "meta/bonus/spawning/TriGridMaterializer.h"

#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {

namespace {

bool IsAttracted(const Spawnable& instance) {
    // A spawnable of another class makes the cast yield null, so it counts as not attracted.
    const auto* pickup = dynamic_cast<const AttractableSpawnable*>(&instance);
    return pickup && pickup->IsAttracted();
}

} // namespace

// The index table is one flat array, with -1 for an empty cell. With MaxRows 2 and MaxCols 4 the
// stride is 5 and the table holds 3 * 5 = 15 cells, since both maxima are themselves valid
// indices. Shadow culling is decided once here, from the spacing.
TriGridMaterializer::TriGridMaterializer(Ref<BonusGamePool> pool, TriangularGrid grid, float spacing)
    : _pool(std::move(pool)),
      _grid(grid),
      _stride(grid.MaxCols() + 1),
      _indexByCell(static_cast<std::size_t>((grid.MaxRows() + 1) * _stride), -1),
      _shadowCulling(spacing <= ShadowCullingSpacing) {}

bool TriGridMaterializer::IsInBounds(GridKey key) const {
    return key.Row >= 0 && key.Row <= _grid.MaxRows() && key.Col >= 0 && key.Col <= _grid.MaxCols();
}

bool TriGridMaterializer::IsOccupied(GridKey key) const {
    // The bounds test must come first: neighbour keys can lie outside the grid, and they would
    // index outside the table.
    return IsInBounds(key) && _indexByCell[CellIndex(key)] >= 0;
}

void TriGridMaterializer::UpdateCulling(Vector2 playerPosition, float trackingHalfSide, float despawnMargin,
                                        const TriGridVirtualSpawn& virtualSpawn) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] TriGrid Update");
    if (_revertUntil > 0.f && _pool->Now() >= _revertUntil) {
        _revertUntil = 0.f;
    }
    _cullBuffer.clear();
    _materializeBuffer.clear();
    // Materialize and the tier swap draw on this one counter, so prizes built for new cells leave
    // fewer new instances for a growing wave in the same pass.
    _instantiatesThisFrame = 0;
    if (_tierResolver || _tierSwapPending) {
        UpdateSwapView(playerPosition);
    }
    {
        const auto collect = ProfilerMarkerHelper::Auto("[BonusGame] TriGrid Collect Candidates");
        // The square for keeping is wider than the one for spawning, so a prize on the border does
        // not flicker. With a half side of 10 and a margin of 2, a prize appears within 10 units
        // on each axis and is dropped only beyond 12.
        const float keep = trackingHalfSide + despawnMargin;
        CollectCullCandidates({playerPosition - Vector2(keep), playerPosition + Vector2(keep)});
        CollectMaterializeCandidates(
            {playerPosition - Vector2(trackingHalfSide), playerPosition + Vector2(trackingHalfSide)}, virtualSpawn);
    }
    {
        const auto materialize = ProfilerMarkerHelper::Auto("[BonusGame] TriGrid Materialize");
        // Runs before the release so that it can take instances straight from the cull buffer;
        // whatever it leaves there goes back to the pool.
        Materialize(virtualSpawn);
    }
    {
        const auto release = ProfilerMarkerHelper::Auto("[BonusGame] TriGrid Release Culled");
        ReleaseCulled();
    }
    const auto swap = ProfilerMarkerHelper::Auto("[BonusGame] TriGrid Tier Swap");
    SwapMismatchedTiers();
}

void TriGridMaterializer::CollectCullCandidates(const Square& keep) {
    for (const MaterializedEntry& entry : _entries) {
        // A prize being pulled in by the magnet is kept however far its cell lies, because its
        // spawn position no longer tells where it is.
        if (!IsAttracted(*entry.Instance) && !keep.Contains(entry.SpawnPosition)) {
            _cullBuffer.push_back(entry.Key);
        }
    }
}

void TriGridMaterializer::CollectMaterializeCandidates(const Square& track, const TriGridVirtualSpawn& virtualSpawn) {
    // The row and column ranges are only a rough cut, widened by one at the upper end and clamped
    // to the grid: with MaxRows 10, an upper edge in row 7 scans to row 8, and one in row 10 stops
    // at 10. The exact test is Contains on the spawn position.
    const int lastRow = std::min(_grid.MaxRows(), _grid.WorldToRow(track.Max.y) + 1);
    for (int row = std::max(0, _grid.WorldToRow(track.Min.y)); row <= lastRow; ++row) {
        // The columns are worked out anew for each row, since the column under a given x depends
        // on the row.
        const int lastCol = std::min(_grid.MaxCols(), _grid.WorldToCol(track.Max.x, row) + 1);
        for (int col = std::max(0, _grid.WorldToCol(track.Min.x, row)); col <= lastCol; ++col) {
            const GridKey key{row, col};
            const auto& cell = virtualSpawn.Cell(key);
            if (_indexByCell[CellIndex(key)] < 0 && cell.HasSpawn && track.Contains(cell.SpawnPos)) {
                _materializeBuffer.push_back(key);
            }
        }
    }
}

void TriGridMaterializer::Materialize(const TriGridVirtualSpawn& virtualSpawn) {
    const int count = static_cast<int>(_materializeBuffer.size());
    const int budget = std::min(count, MaterializeBudgetPerFrame);
    // A partial shuffle: only the first `budget` places are drawn at random from the candidates,
    // so a large area does not fill row by row. Candidates left over are not lost, as the buffer
    // is rebuilt on the next pass and their cells are still empty.
    for (int i = 0; i < budget; ++i) {
        std::swap(_materializeBuffer[i], _materializeBuffer[Random::Range(i, count)]);
    }
    for (int i = 0; i < budget; ++i) {
        const GridKey key = _materializeBuffer[i];
        const std::optional<VirtualSpawn> spawn = virtualSpawn.TryGetSpawn(key);
        if (!spawn) {
            VandorLogger::LogWarning(
                "[TriGridMaterializer] Virtual spawn missing for key row=" + std::to_string(key.Row) +
                " col=" + std::to_string(key.Col) + " during materialize.");
            continue;
        }
        // One that appears in view inside the wave comes up already upgraded; out of view it waits to be seen.
        BonusGamePrizeType shown = spawn->PrizeType;
        if (IsInSwapView(spawn->Position)) {
            shown = ResolveType(spawn->PrizeType, spawn->Position);
        } else if (_tierResolver) {
            // Forces the swap pass to run, which marks this entry as out of view so that it is
            // dealt with when it is seen.
            _tierSwapPending = true;
        }
        Ref<Spawnable> instance;
        // Cheapest source first: a culled prize of the same type, then a free one in the pool, and
        // only then a new instance, which is charged to the frame's budget.
        if (!TryRecycle(shown, instance)) {
            if (!_pool->HasFree(shown)) {
                if (_instantiatesThisFrame >= InstantiateBudgetPerFrame) {
                    // Skips this cell rather than ending the loop, because a later cell may want a
                    // type that can be recycled or is free. The cell stays empty and is a
                    // candidate again next time.
                    continue;
                }
                ++_instantiatesThisFrame;
            }
            instance = GetElement(shown);
        }
        if (instance) {
            PlaceSpawnable(instance, key, spawn->Position, shown, spawn->PrizeType);
        }
    }
}

// Takes over a prize that is about to be culled if it already shows the wanted type. It leaves the
// cull buffer, so ReleaseCulled will not hand it to the pool, and it keeps its collected callback,
// which GetElement set.
bool TriGridMaterializer::TryRecycle(BonusGamePrizeType shown, Ref<Spawnable>& instance) {
    for (std::size_t i = 0; i < _cullBuffer.size(); ++i) {
        const int slot = _indexByCell[CellIndex(_cullBuffer[i])];
        if (slot < 0 || _entries[slot].PrizeType != shown) {
            continue;
        }
        MaterializedEntry& entry = _entries[slot];
        if (entry.ShowsUpgrade()) {
            OnItemUpgradeCleared.Raise(entry.Instance);
        }
        // The reference is copied out before the removal, which overwrites or pops the entry.
        instance = entry.Instance;
        _keyBySpawnable.erase(instance.Get());
        RemoveCellBySlot(slot);
        // Order in the cull buffer does not matter, so the last key fills the gap.
        _cullBuffer[i] = _cullBuffer.back();
        _cullBuffer.pop_back();
        return true;
    }
    return false;
}

Ref<Spawnable> TriGridMaterializer::GetElement(BonusGamePrizeType type) {
    Ref<Spawnable> instance = _pool->Get(type);
    if (instance) {
        // The callback captures this object, so each path that stops tracking an instance clears
        // it: release, collection, swap and Dispose.
        instance->onCollected = [this](const Handle<Spawnable>& taken) { HandleCollected(taken); };
    }
    return instance;
}

void TriGridMaterializer::PlaceSpawnable(const Ref<Spawnable>& instance, GridKey key, Vector3 position,
                                         BonusGamePrizeType shown, BonusGamePrizeType original) {
    bool hidden = false;
    if (IsInSwapView(position)) {
        // Coming into view inside a wave that has just gone back: it shows the way back too.
        const auto view = instance.As<BonusGamePrizeView>();
        // Only a prize in its own type can owe the way back; one that comes up upgraded is still
        // inside the wave and spawns plainly.
        if (view && shown == original && OwesRevertShow(original, position)) {
            view->OnSwapSpawn(position, /*deferred=*/false, RevertElapsed());
            SpawnRevertGhost(original, position);
        } else {
            instance->OnSpawn(position);
        }
    } else {
        instance->OnSpawn(position);
        // Remembers that the prize was placed unseen during a wave or its way back, which
        // OwesRevert needs later to decide whether to play the return.
        hidden = _tierResolver || IsRevertWindowOpen();
    }
    AddCell({instance, shown, original, key, position, /*SwapDeferred=*/false, hidden});
    _keyBySpawnable[instance.Get()] = key;
    if (shown != original) {
        OnItemUpgraded.Raise(instance);
    }
}

void TriGridMaterializer::ReleaseCulled() {
    for (const GridKey key : _cullBuffer) {
        const int slot = _indexByCell[CellIndex(key)];
        if (slot < 0) {
            continue;
        }
        // Both the instance and its upgrade state are read before RemoveCellBySlot, after which
        // this slot may hold a different entry.
        const Ref<Spawnable> instance = _entries[slot].Instance;
        const bool showedUpgrade = _entries[slot].ShowsUpgrade();
        RemoveCellBySlot(slot);
        if (showedUpgrade) {
            OnItemUpgradeCleared.Raise(instance);
        }
        instance->onCollected = nullptr;
        _pool->Release(*instance);
        _keyBySpawnable.erase(instance.Get());
    }
    _cullBuffer.clear();
}

// Frees the cell at once but returns the instance to the pool only after CollectedReleaseDelay. An
// instance missing from the map is logged and left alone.
void TriGridMaterializer::HandleCollected(const Handle<Spawnable>& taken) {
    if (!taken) {
        return;
    }
    const Ref<Spawnable> instance(taken);
    instance->onCollected = nullptr;
    const auto found = _keyBySpawnable.find(instance.Get());
    if (found == _keyBySpawnable.end()) {
        VandorLogger::LogError("[TriGridMaterializer] Collected spawnable not found in tracking.");
        return;
    }
    const GridKey key = found->second;
    _keyBySpawnable.erase(found);
    if (const int slot = _indexByCell[CellIndex(key)]; slot >= 0) {
        if (_entries[slot].ShowsUpgrade()) {
            OnItemUpgradeCleared.Raise(instance);
        }
        RemoveCellBySlot(slot);
    }
    _pool->ReleaseDelayed(instance, CollectedReleaseDelay);
    OnItemCollected.Raise(instance, key);
}

void TriGridMaterializer::AddCell(MaterializedEntry entry) {
    const GridKey key = entry.Key;
    // The index is the size before the push, which is where the entry lands. The shadow update
    // comes last because it looks the entry up through the table.
    _indexByCell[CellIndex(key)] = static_cast<int>(_entries.size());
    _entries.push_back(std::move(entry));
    OnShadowSpawned(key);
}

// Removes in constant time by moving the last entry into the gap. With five entries, removing slot
// 1 moves entry 4 there and points its cell at 1. Slot numbers and references held across this
// call may therefore be stale, which is why callers keep grid keys instead.
void TriGridMaterializer::RemoveCellBySlot(int slot) {
    const GridKey removed = _entries[slot].Key;
    const int last = static_cast<int>(_entries.size()) - 1;
    if (slot != last) {
        _entries[slot] = std::move(_entries[last]);
        _indexByCell[CellIndex(_entries[slot].Key)] = slot;
    }
    _entries.pop_back();
    // The cell must read as empty before the shadows above are refreshed, since they depend on its
    // occupancy.
    _indexByCell[CellIndex(removed)] = -1;
    RefreshUpperShadows(removed);
}

void TriGridMaterializer::SetShadowVisibility(GridKey key, bool visible) const {
    if (!IsOccupied(key)) {
        return;
    }
    if (const auto view = _entries[_indexByCell[CellIndex(key)]].Instance.As<BonusGamePrizeView>()) {
        view->SetShadowVisible(visible);
    }
}

// A shadow is hidden only when both neighbours in the lower row are occupied. A neighbour outside
// the grid counts as empty, so prizes along that edge keep their shadows.
bool TriGridMaterializer::ShouldShowShadow(GridKey key) const {
    const auto below = TriangularGrid::GetLowerRowNeighbors(key);
    return !(IsOccupied(below[0]) && IsOccupied(below[1]));
}

void TriGridMaterializer::OnShadowSpawned(GridKey key) const {
    if (!_shadowCulling) {
        return;
    }
    SetShadowVisibility(key, ShouldShowShadow(key));
    // Filling this cell may complete the pair under the prizes above it, so they are judged again
    // too.
    RefreshUpperShadows(key);
}

void TriGridMaterializer::RefreshUpperShadows(GridKey key) const {
    if (!_shadowCulling) {
        return;
    }
    for (const GridKey above : TriangularGrid::GetUpperRowNeighbors(key)) {
        SetShadowVisibility(above, ShouldShowShadow(above));
    }
}

void TriGridMaterializer::BeginTierWave(TierResolver resolver, Vector2 origin) {
    _tierResolver = resolver;
    // Kept after EndTierWave clears the active resolver, so that the way back can still tell which
    // upgrade a prize had.
    _lastTierResolver = resolver;
    _tierOrigin = origin;
    _tierRadiusSqr = 0.f;
    _peakTierRadiusSqr = 0.f;
    _tierShrinking = true;
    _tierSwapPending = true;
    _revertStart = -1.f;
    _revertUntil = 0.f;
}

void TriGridMaterializer::SetTierWaveRadius(float radius) {
    const float radiusSqr = radius * radius;
    // The peak is recorded before the early return below, so even a change too small to act on
    // counts towards it.
    _peakTierRadiusSqr = std::max(_peakTierRadiusSqr, radiusSqr);
    // Ignores rounding noise. At radius 10 the square is 100 and the tolerance 0.0001, so a step
    // to 10.000001, about 0.00002 in the square, triggers no swap pass.
    const float tolerance = std::max(std::abs(_tierRadiusSqr) * 1e-6f, 8.f * std::numeric_limits<float>::min());
    if (std::abs(radiusSqr - _tierRadiusSqr) <= tolerance) {
        return;
    }
    _tierShrinking = radiusSqr < _tierRadiusSqr;
    // Only the first shrink of a wave starts the revert clock; later ones leave it running, so
    // returning prizes share one timeline.
    if (_tierShrinking && _revertStart < 0.f) {
        _revertStart = _pool->Now();
        _revertUntil = _revertStart + RevertWindow;
    }
    _tierRadiusSqr = radiusSqr;
    _tierSwapPending = true;
}

void TriGridMaterializer::EndTierWave() {
    // Without a resolver ResolveType gives back the original type, so upgraded prizes now
    // mismatch. Marking the wave as shrinking lifts the swap budget for them.
    _tierResolver = nullptr;
    _tierShrinking = true;
    _tierSwapPending = true;
}

BonusGamePrizeType TriGridMaterializer::ResolveType(BonusGamePrizeType type, Vector3 position) const {
    if (!_tierResolver) {
        return type;
    }
    const Vector2 offset = Vector2(position) - _tierOrigin;
    // The edge belongs to the wave: at offset (3, 4) and radius 5, 25 is not greater than 25, so
    // the prize is upgraded.
    if (glm::dot(offset, offset) > _tierRadiusSqr) {
        return type;
    }
    return Upgrade(_tierResolver, type);
}

BonusGamePrizeType TriGridMaterializer::Upgrade(TierResolver resolver, BonusGamePrizeType type) const {
    // Only to a kind that this round's pool can make.
    const BonusGamePrizeType upgraded = resolver(type);
    // Falling back to the same type makes the prize look unchanged to the callers, so it is
    // neither swapped nor given a revert show.
    return _pool->HasType(upgraded) ? upgraded : type;
}

bool TriGridMaterializer::OwesRevertShow(BonusGamePrizeType type, Vector3 position) const {
    if (!IsRevertWindowOpen() || !_lastTierResolver) {
        return false;
    }
    const Vector2 offset = Vector2(position) - _tierOrigin;
    // Measured against the widest reach, because the current radius has already shrunk. With a
    // peak of 8, a prize at offset (6, 5) gives 61 against 64 and was covered.
    return glm::dot(offset, offset) <= _peakTierRadiusSqr && Upgrade(_lastTierResolver, type) != type;
}

float TriGridMaterializer::RevertElapsed() const {
    return _revertStart < 0.f ? 0.f : _pool->Now() - _revertStart;
}

void TriGridMaterializer::SpawnRevertGhost(BonusGamePrizeType type, Vector3 position) {
    // The upgraded kind sinks away where the prize comes up; a ghost is never worth a new instance.
    const BonusGamePrizeType upgraded = Upgrade(_lastTierResolver, type);
    if (!_pool->HasFree(upgraded)) {
        return;
    }
    // Taken straight from the pool without a callback and never tracked, so a ghost holds no cell
    // and its collection is not handled here.
    const Ref<Spawnable> ghost = _pool->Get(upgraded);
    const auto view = ghost.As<BonusGamePrizeView>();
    if (!view) {
        _pool->Release(*ghost);
        return;
    }
    view->OnSwapSpawn(position, /*deferred=*/false, std::numeric_limits<float>::max());
    view->SetRingSuppressed(true);
    // The returned time decides how long the ghost lives before it goes back to the pool; zero or
    // less returns it at once.
    const float sink = view->PlaySwapDespawn(/*deferred=*/false, RevertElapsed());
    if (sink > 0.f) {
        _pool->ReleaseDelayed(ghost, sink);
    } else {
        _pool->Release(*ghost);
    }
}

int TriGridMaterializer::CountShowingUpgrade() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [](const MaterializedEntry& entry) { return entry.ShowsUpgrade(); }));
}

void TriGridMaterializer::UpdateSwapView(Vector2 playerPosition) {
    // Cleared first, so each early return below leaves the view unknown, and IsInSwapView then
    // treats every position as visible.
    _swapViewKnown = false;
    const auto main = _mainCamera.TryGet();
    const Handle<Camera> camera = main ? main->GetCamera() : Handle<Camera>{};
    if (!camera) {
        return;
    }
    // Where the corners of the picture, widened a little, meet the ground.
    constexpr float Low = -SwapViewportMargin;
    constexpr float High = 1.f + SwapViewportMargin;
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    for (const Vector2 corner : {Vector2(Low, Low), Vector2(High, Low), Vector2(Low, High), Vector2(High, High)}) {
        const CameraRay ray = camera->ViewportPointToRay(corner);
        // A ray almost parallel to the ground has no usable hit, and dividing by its z would blow
        // up.
        if (std::abs(ray.direction.z) < 1e-6f) {
            return;
        }
        // Distance along the ray to the plane z = 0. From height 10 with direction z -0.5 it is
        // 20; with +0.5 it is -20, a hit behind the camera, and the view is given up.
        const float distance = -ray.origin.z / ray.direction.z;
        if (distance <= 0.f) {
            return;
        }
        const Vector2 hit(ray.PointAt(distance));
        min = glm::min(min, hit);
        max = glm::max(max, hit);
    }
    // And as far as the magnet reaches, which pulls prizes in from beyond the picture.
    if (const auto attractables = _attractables.TryGet()) {
        const Vector2 reach(attractables->CurrentRange());
        min = glm::min(min, playerPosition - reach);
        max = glm::max(max, playerPosition + reach);
    }
    _swapView = {min, max};
    _swapViewKnown = true;
}

bool TriGridMaterializer::IsInSwapView(Vector3 position) const {
    return !_swapViewKnown || _swapView.Contains(position);
}

void TriGridMaterializer::SwapMismatchedTiers() {
    if (!_tierSwapPending) {
        return;
    }
    _swapCandidates.clear();
    bool stillPending = false;
    // Swaps are only collected here and done after the loop, because a swap can remove an entry
    // and reorder the list being walked.
    for (MaterializedEntry& entry : _entries) {
        // A prize already flying to the player keeps its type, and does not by itself keep the
        // pass pending.
        if (IsAttracted(*entry.Instance)) {
            continue;
        }
        if (IsInSwapView(entry.SpawnPosition)) {
            ReviewEntryInView(entry);
        } else if (MarkEntryOutOfView(entry)) {
            stillPending = true;
        }
    }
    const bool swapsLeft = SwapNearestCandidates();
    _tierSwapPending = stillPending || swapsLeft;
}

bool TriGridMaterializer::OwesRevert(const MaterializedEntry& entry) const {
    return entry.Hidden && !entry.ShowsUpgrade() && OwesRevertShow(entry.OriginalType, entry.SpawnPosition);
}

void TriGridMaterializer::ReviewEntryInView(MaterializedEntry& entry) {
    if (OwesRevert(entry)) {
        // It was out of sight while the wave passed: it comes in going back, with its upgrade sinking away.
        if (const auto view = entry.Instance.As<BonusGamePrizeView>()) {
            view->PlayRevertEnter(RevertElapsed());
            SpawnRevertGhost(entry.OriginalType, entry.SpawnPosition);
        }
        entry.SwapDeferred = false;
        entry.Hidden = false;
        return;
    }
    const BonusGamePrizeType desired = ResolveType(entry.OriginalType, entry.SpawnPosition);
    if (desired != entry.PrizeType) {
        const Vector2 offset = Vector2(entry.SpawnPosition) - _tierOrigin;
        // Stores the cell key rather than the slot, since earlier swaps may move entries. The
        // deferred mark becomes the silent flag: the mismatch arose while the prize was out of
        // view.
        _swapCandidates.push_back({entry.Key, desired, glm::dot(offset, offset), entry.SwapDeferred});
        return;
    }
    entry.SwapDeferred = false;
    entry.Hidden = false;
}

bool TriGridMaterializer::MarkEntryOutOfView(MaterializedEntry& entry) {
    // Out of sight nothing changes yet: it is marked, and swapped once it comes into view.
    if (OwesRevert(entry)) {
        return true;
    }
    // With no wave and no upgrade showing there is nothing left to do. Otherwise true keeps the
    // pass pending, so the entry is looked at again until it comes into view or is dropped.
    if (!_tierResolver && !entry.ShowsUpgrade()) {
        return false;
    }
    entry.SwapDeferred = ResolveType(entry.OriginalType, entry.SpawnPosition) != entry.PrizeType;
    entry.Hidden = true;
    return true;
}

bool TriGridMaterializer::SwapNearestCandidates() {
    bool swapsLeft = false;
    // A growing wave is limited per frame, while a shrinking one swaps all candidates at once.
    // With 20 candidates and a budget of 8, growth swaps the 8 nearest and reports that some are
    // left.
    const std::size_t budget =
        _tierShrinking ? _swapCandidates.size() : std::min<std::size_t>(_swapCandidates.size(), TierSwapBudgetPerFrame);
    if (budget < _swapCandidates.size()) {
        // Nearest the origin first; among equals, the first found.
        std::partial_sort(_swapCandidates.begin(), _swapCandidates.begin() + static_cast<std::ptrdiff_t>(budget),
                          _swapCandidates.end(),
                          [](const SwapCandidate& a, const SwapCandidate& b) { return a.DistanceSqr < b.DistanceSqr; });
        swapsLeft = true;
    }
    for (std::size_t i = 0; i < budget; ++i) {
        const SwapCandidate& candidate = _swapCandidates[i];
        const int slot = _indexByCell[CellIndex(candidate.Key)];
        if (slot < 0) {
            continue;
        }
        if (!_tierShrinking && !_pool->HasFree(candidate.Desired)) {
            if (_instantiatesThisFrame >= InstantiateBudgetPerFrame) {
                // Ends the pass with work pending; the remaining candidates are found again on the
                // next update.
                return true;
            }
            ++_instantiatesThisFrame;
        }
        SwapEntryType(slot, candidate.Desired, candidate.Silent);
    }
    return swapsLeft;
}

void TriGridMaterializer::SwapEntryType(int slot, BonusGamePrizeType newType, bool silent) {
    MaterializedEntry& entry = _entries[slot];
    const Ref<Spawnable> old = entry.Instance;
    // Read from the node rather than the spawn position, so the replacement stands exactly where
    // the old prize is now.
    const Vector3 position = old->Owner().Position();
    _keyBySpawnable.erase(old.Get());
    const bool revert = newType == entry.OriginalType;
    // A prize going back in the revert window takes up the way back where the others already are.
    const float elapsed = revert ? RevertElapsed() : 0.f;
    old->onCollected = nullptr;
    if (entry.ShowsUpgrade()) {
        OnItemUpgradeCleared.Raise(old);
    }
    _pool->ReleaseSwapped(old, entry.ShowsUpgrade(), silent, elapsed);
    const Ref<Spawnable> replacement = GetElement(newType);
    if (!replacement) {
        // With nothing to put in its place the cell is freed, and can be filled again by a later
        // Materialize.
        RemoveCellBySlot(slot);
        return;
    }
    BonusGamePool::SpawnSwapped(*replacement, position, silent, elapsed);
    // The entry is rewritten in its own slot, so the cell table stays valid and only the instance
    // map needs a new key.
    MaterializedEntry& rewritten = _entries[slot];
    rewritten.Instance = replacement;
    rewritten.PrizeType = newType;
    rewritten.SwapDeferred = false;
    rewritten.Hidden = false;
    _keyBySpawnable[replacement.Get()] = rewritten.Key;
    // The replacement is a different view, so its shadow has to be set afresh.
    OnShadowSpawned(rewritten.Key);
    if (!revert) {
        OnItemUpgraded.Raise(replacement);
    }
}

void TriGridMaterializer::Dispose() {
    for (const MaterializedEntry& entry : _entries) {
        // Cleared before the entries go, so an instance that outlives them cannot call back into
        // this object.
        entry.Instance->onCollected = nullptr;
        if (entry.ShowsUpgrade()) {
            OnItemUpgradeCleared.Raise(entry.Instance);
        }
    }
    _entries.clear();
    std::fill(_indexByCell.begin(), _indexByCell.end(), -1);
    _keyBySpawnable.clear();
}

} // namespace Corvel
