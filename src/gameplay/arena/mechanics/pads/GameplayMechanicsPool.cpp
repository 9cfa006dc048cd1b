/*
 * Recycles instances of templates. One list holds the idle and the lent ones, told apart by a
 * flag. Take lends the first idle match, after making one if there is none, and Return hides it
 * and moves it back under the container. Once Dispose has dropped the container, Prewarm, Take and
 * Return have no effect.
 */
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPool.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "utils/pooling/IPool.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float WarmupSeconds = 0.08f;

/// Runs every particle system for a moment, so that its first use in a match finds its buffers ready.
void Warmup(Node& instance) {
    for (const Handle<ParticleSystem>& particles : instance.GetAllInChildren<ParticleSystem>()) {
        particles->Restart(ParticleReach::Self);
        particles->Simulate(WarmupSeconds, ParticleReach::Self);
    }
}

/// Hiding an instance also ends and clears its particles and trails.
void PutAway(Node& instance) {
    if (const auto poolable = instance.Get<IPoolable>()) {
        poolable->CleanUp();
    }
    instance.SetActive(false);
}

} // namespace

GameplayMechanicsPool::GameplayMechanicsPool(Node& container) : _container(container) {}

GameplayMechanicsPool::~GameplayMechanicsPool() = default;

void GameplayMechanicsPool::Prewarm(const Ref<TemplateAsset>& source, int count) {
    if (!source || !_container) {
        return;
    }
    // Instances on loan don't count as ready. With three idle and a count of 5, two more are made.
    const auto isReady = [&](const Entry& entry) { return entry.IsIdle && entry.Instance && entry.Source == source; };
    for (auto ready = std::ranges::count_if(_entries, isReady); ready < count; ++ready) {
        Grow(source);
    }
}

void GameplayMechanicsPool::Grow(const Ref<TemplateAsset>& source) {
    Node& instance = source->Instantiate(*_container);
    Warmup(instance);
    PutAway(instance);
    _entries.push_back({source, instance});
}

Handle<Node> GameplayMechanicsPool::Take(const Ref<TemplateAsset>& source, Node& parent) {
    // Instances that were destroyed elsewhere leave empty handles behind. They go first, because
    // the search below doesn't test the handle before it is dereferenced.
    std::erase_if(_entries, [](const Entry& entry) { return !entry.Instance; });
    Prewarm(source, 1);
    const auto idle =
        std::ranges::find_if(_entries, [&](const Entry& entry) { return entry.IsIdle && entry.Source == source; });
    if (idle == _entries.end()) {
        return nullptr;
    }
    idle->IsIdle = false;
    idle->Instance->SetParent(parent, /*keepWorldPose=*/false);
    return idle->Instance;
}

void GameplayMechanicsPool::Return(const Handle<Node>& instance) {
    const auto entry = std::ranges::find(_entries, instance, &Entry::Instance);
    // The exchange comes last, so an entry is marked only when the other checks have passed. A
    // second return of the same instance finds the flag set and stops here.
    if (!instance || !_container || entry == _entries.end() || std::exchange(entry->IsIdle, true)) {
        return;
    }
    PutAway(*instance);
    instance->SetParent(_container, /*keepWorldPose=*/false);
}

void GameplayMechanicsPool::Dispose() {
    _container.Reset();
    // The list is emptied before the first instance is destroyed, so a Return made meanwhile finds
    // no entry.
    for (const Entry& entry : std::exchange(_entries, {})) {
        Destroy(entry.Instance);
    }
}

} // namespace Corvel
