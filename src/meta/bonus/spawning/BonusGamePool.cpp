/*
 * Builds prize instances under one parent node ahead of need, hands them out active by kind and
 * takes them back inactive. The constructor fills a free stack for each prize kind and may queue a
 * backlog of upgraded kinds, which PrewarmStep works off in small batches. Get pops a stack or
 * builds on a miss; Release pushes back, at once or through ReleaseDue when a delay has run out on
 * the pool's pausable clock. ReleaseDue and PrewarmStep do their work only when the owner calls
 * them, and after Dispose nothing more can be built or returned.
 */
#include "meta/bonus/spawning/BonusGamePool.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <cmath>
#include <unordered_map>

namespace Corvel {

namespace {

struct TypeNames {
    std::unordered_map<BonusGamePrizeType, std::string> Names;
    std::unordered_map<std::string, BonusGamePrizeType> Types;
};

/// Shared by every pool for the life of the process: the names never change.
TypeNames& Cache() {
    static TypeNames cache;
    return cache;
}

} // namespace

const std::string& BonusGamePool::GetTypeName(BonusGamePrizeType type) {
    TypeNames& cache = Cache();
    if (const auto found = cache.Names.find(type); found != cache.Names.end()) {
        return found->second;
    }
    // References to unordered_map elements survive rehashing, so the returned name stays valid
    // while further kinds are cached. The reverse entry has to be added here, because lookup by
    // name computes nothing itself.
    const std::string& name = cache.Names.emplace(type, Enum::Name(type)).first->second;
    cache.Types.emplace(name, type);
    return name;
}

bool BonusGamePool::TryGetPrizeType(std::string_view name, BonusGamePrizeType& type) {
    const TypeNames& cache = Cache();
    const auto found = cache.Types.find(std::string(name));
    if (found == cache.Types.end()) {
        return false;
    }
    type = found->second;
    return true;
}

// Chances of 1 and 3 sum to 4, so a total of 20 splits into 5 and 15. Rounding up gives a kind
// with even a tiny chance one instance, and the shares can exceed the total: three equal chances
// get 7 each, 21 together. A sum of zero returns before the division.
int BonusGamePool::GetShare(const BonusGamePrize& prize, float totalChance, int total) {
    if (totalChance <= 0.f) {
        return 0;
    }
    return static_cast<int>(std::ceil(prize.GetSpawnChance(-1) * static_cast<float>(total) / totalChance));
}

BonusGamePool::BonusGamePool(const std::vector<Ref<BonusGamePrize>>& allPrizes, Node& container, bool useLowPoly,
                             UpgradeResolver upgradeResolver) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Pool Build");
    Node& parent = container.CreateChild("BonusGamePoolParent");
    _parent = parent;
    if (allPrizes.empty()) {
        VandorLogger::LogError("[BonusGamePool] allPrizes is null or empty! Check BonusGame configuration.");
        return;
    }
    // The first prize in the list supplies the template for kinds that have none of their own, so
    // list order matters here.
    _fallbackPrefab = allPrizes.front()->GetPrefab(useLowPoly);
    float totalChance = 0.f;
    for (const auto& prize : allPrizes) {
        totalChance += prize->GetSpawnChance(-1);
    }
    for (const auto& prize : allPrizes) {
        const BonusGamePrizeTemplate& prefab = prize->GetPrefab(useLowPoly);
        _prefabs[prize->Type()] = prefab;
        auto& stack = _freePool[prize->Type()];
        const int count = GetShare(*prize, totalChance, BasePrewarmPickups);
        for (int i = 0; i < count; ++i) {
            stack.push_back(CreateInstance(prefab, prize->Type(), /*active=*/false));
        }
    }
    // The templates of all prizes must be registered by now, since the queue takes in only
    // upgraded kinds found in that map.
    if (upgradeResolver) {
        QueueUpgradePrewarm(allPrizes, totalChance, upgradeResolver);
    }
}

BonusGamePool::~BonusGamePool() {
    Dispose();
}

void BonusGamePool::QueueUpgradePrewarm(const std::vector<Ref<BonusGamePrize>>& allPrizes, float totalChance,
                                        const UpgradeResolver& resolver) {
    for (const auto& prize : allPrizes) {
        const BonusGamePrizeType upgraded = resolver(prize->Type());
        const auto prefab = _prefabs.find(upgraded);
        if (upgraded == prize->Type() || prefab == _prefabs.end()) {
            continue;
        }
        // The amount follows the chance of the kind being upgraded, not that of the result. A
        // prize with a quarter of the total chance queues 50 of the 200. Two kinds that upgrade to
        // the same one add two entries, which feed the same stack.
        _upgradeBacklog.push_back({upgraded, prefab->second, GetShare(*prize, totalChance, UpgradePrewarmPickups)});
    }
}

// Returns null for an empty template or once the parent is gone. The new instance is recorded for
// the pool's lifetime but not put on a free stack; that is left to the caller. The kind is stamped
// twice: as a name, which TryGetPrizeType can turn back, and on the view, which Release reads to
// choose the stack.
Ref<Spawnable> BonusGamePool::CreateInstance(const BonusGamePrizeTemplate& prefab, BonusGamePrizeType type,
                                             bool active) {
    if (!prefab || !_parent) {
        return nullptr;
    }
    Ref<Spawnable> instance = prefab.Build(*_parent);
    instance->type = GetTypeName(type);
    instance->Owner().SetActive(active);
    _allPooled.push_back(instance);
    if (const auto view = instance.As<BonusGamePrizeView>()) {
        view->SetPrizeType(type);
    }
    return instance;
}

// Takes the most recently returned instance of the kind. An empty stack costs a build during play,
// which has its own profiler marker. The result is null if the fallback template is needed and is
// empty too.
Ref<Spawnable> BonusGamePool::Get(BonusGamePrizeType type) {
    if (auto& stack = _freePool[type]; !stack.empty()) {
        Ref<Spawnable> instance = std::move(stack.back());
        stack.pop_back();
        instance->Owner().SetActive(true);
        return instance;
    }
    BonusGamePrizeTemplate prefab;
    if (const auto found = _prefabs.find(type); found != _prefabs.end()) {
        prefab = found->second;
    } else {
        VandorLogger::LogWarning("[BonusGamePool] No prefab registered for " + GetTypeName(type) +
                                 "; falling back to " + (_fallbackPrefab ? _fallbackPrefab.Name : std::string("null")) +
                                 ".");
        prefab = _fallbackPrefab;
    }
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Pool Miss Instantiate");
    return CreateInstance(prefab, type, /*active=*/true);
}

// Each instance may come back only once per Get, as a second push would let two later calls hand
// out the same object. One without a prize view is switched off but joins no stack, because its
// kind cannot be read; it stays in the pool's list until Dispose.
void BonusGamePool::Release(Spawnable& instance) {
    if (_disposed || instance.IsDestroyed()) {
        return;
    }
    instance.Owner().SetActive(false);
    auto* view = dynamic_cast<BonusGamePrizeView*>(&instance);
    if (!view) {
        VandorLogger::LogWarning("[BonusGamePool] Unable to release: " + instance.Owner().Name());
        return;
    }
    _freePool[view->PrizeType()].push_back(Ref<Spawnable>(&instance));
}

void BonusGamePool::ReleaseDelayed(const Ref<Spawnable>& instance, float delay) {
    _pendingReleases.push_back({instance, Now() + delay});
}

void BonusGamePool::ReleaseDue() {
    if (_pendingReleases.empty()) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Pool Release Due");
    const float now = Now();
    // Walking from the back makes removal by swapping safe: the entry moved into slot i comes from
    // a higher index and was already checked in this pass. The order of the remaining entries is
    // not kept.
    for (std::size_t i = _pendingReleases.size(); i-- > 0;) {
        if (now < _pendingReleases[i].ReleaseAt) {
            continue;
        }
        const Ref<Spawnable> instance = std::move(_pendingReleases[i].Instance);
        _pendingReleases[i] = std::move(_pendingReleases.back());
        _pendingReleases.pop_back();
        Release(*instance);
    }
}

// Makes at most maxInstances per call and resumes at the cursor next time. With a limit of 4 and
// entries of 3 and 10, the first call makes 3 and 1, leaving 9.
void BonusGamePool::PrewarmStep(int maxInstances) {
    if (_backlogCursor >= _upgradeBacklog.size() || maxInstances <= 0) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Pool Prewarm Step");
    int made = 0;
    while (_backlogCursor < _upgradeBacklog.size()) {
        PrewarmEntry& entry = _upgradeBacklog[_backlogCursor];
        if (entry.Remaining < 1) {
            ++_backlogCursor;
            continue;
        }
        if (Ref<Spawnable> instance = CreateInstance(entry.Prefab, entry.Type, /*active=*/false)) {
            _freePool[entry.Type].push_back(std::move(instance));
        }
        // Counted down even when the build returned null, so a template that cannot be built does
        // not hold up the backlog forever.
        --entry.Remaining;
        if (++made >= maxInstances) {
            return;
        }
    }
}

bool BonusGamePool::HasFree(BonusGamePrizeType type) const {
    const auto found = _freePool.find(type);
    return found != _freePool.end() && !found->second.empty();
}

int BonusGamePool::FreeCount(BonusGamePrizeType type) const {
    const auto found = _freePool.find(type);
    return found == _freePool.end() ? 0 : static_cast<int>(found->second.size());
}

// The first template for a kind wins; a later call does not replace it, and an empty one is
// ignored, so callers check HasType afterwards.
void BonusGamePool::EnsurePrefab(BonusGamePrizeType type, const BonusGamePrizeTemplate& prefab) {
    if (!prefab || _prefabs.contains(type)) {
        return;
    }
    _prefabs[type] = prefab;
    _freePool[type];
}

// A negative _pausedAt means the clock is running, which makes repeated calls with the same value
// harmless. Pausing at 10 and resuming at 14 adds 4 to the total, so at time 15 Now gives 11, and
// a release due at 10.5 falls due at 14.5.
void BonusGamePool::SetPaused(bool paused) {
    if (paused && _pausedAt < 0.f) {
        _pausedAt = Time::Now();
    } else if (!paused && _pausedAt >= 0.f) {
        _pausedTotal += Time::Now() - _pausedAt;
        _pausedAt = -1.f;
    }
}

float BonusGamePool::Now() const {
    return (_pausedAt >= 0.f ? _pausedAt : Time::Now()) - _pausedTotal;
}

// Runs once, though both the owner and the destructor may call it. The flag is set first, so a
// late Release returns without touching the emptied stacks. Clearing the backlog also turns later
// PrewarmStep calls into no-ops.
void BonusGamePool::Dispose() {
    if (std::exchange(_disposed, true)) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Pool Dispose");
    _allPooled.clear();
    _freePool.clear();
    _pendingReleases.clear();
    _upgradeBacklog.clear();
    if (_parent) {
        Destroy(_parent);
    }
    _parent.Reset();
}

void BonusGamePool::ReleaseSwapped(const Ref<Spawnable>& instance, bool showedUpgrade, bool silent, float elapsed) {
    if (!showedUpgrade) {
        Release(*instance);
        return;
    }
    const auto view = instance.As<BonusGamePrizeView>();
    // The view returns how many seconds its exit lasts. Zero, also used for instances without a
    // prize view, means there is nothing to wait for.
    const float sink = view ? view->PlaySwapDespawn(silent, elapsed) : 0.f;
    if (sink > 0.f) {
        ReleaseDelayed(instance, sink);
    } else {
        Release(*instance);
    }
}

void BonusGamePool::SpawnSwapped(Spawnable& replacement, Vector3 position, bool silent, float elapsed) {
    if (auto* view = dynamic_cast<BonusGamePrizeView*>(&replacement)) {
        view->OnSwapSpawn(position, silent, elapsed);
    } else {
        replacement.OnSpawn(position);
    }
}

} // namespace Corvel
