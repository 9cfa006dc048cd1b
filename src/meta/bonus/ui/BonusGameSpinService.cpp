/*
 * Keeps two sets of nodes turning about Axis::Back from a single late update. Spinners share one
 * accumulated angle, while each wobbler takes its angle from a sine of the time since it
 * registered. Each set is a dense vector with a map from node address to vector index. Vector and
 * map have to change together, because a stale index would make a later removal hit the wrong
 * entry.
 */
#include "meta/bonus/ui/BonusGameSpinService.h"

#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <cmath>
#include <numbers>

namespace Corvel {

namespace {

constexpr float FullTurn = 360.f;

/// Removes by moving the last entry into the freed place.
template <class T>
void SwapRemove(std::vector<T>& list, std::unordered_map<const Node*, std::size_t>& indices, const Node& target) {
    const auto found = indices.find(&target);
    if (found == indices.end()) {
        return;
    }
    const std::size_t index = found->second;
    indices.erase(found);
    // For the last entry there is nothing to move, and writing its index back would revive the key
    // erased above. Removing index 1 of 4 moves entry 3 into slot 1 and sets its stored index to
    // 1.
    if (index + 1 < list.size()) {
        list[index] = std::move(list.back());
        indices[list[index].Key] = index;
    }
    list.pop_back();
}

} // namespace

BonusGameSpinService::BonusGameSpinService() {
    _active.reserve(InitialCapacity);
    _indexMap.reserve(InitialCapacity);
    _wobbles.reserve(InitialCapacity);
    _wobbleIndexMap.reserve(InitialCapacity);
}

float BonusGameSpinService::FoldAngle(float degrees) {
    // std::fmod keeps the sign, so -370 becomes -10 and the turning direction survives; exactly
    // 360 or -360 gives zero.
    return degrees <= -FullTurn || degrees >= FullTurn ? std::fmod(degrees, FullTurn) : degrees;
}

void BonusGameSpinService::Register(Node& target) {
    if (_indexMap.contains(&target)) {
        return;
    }
    _indexMap[&target] = _active.size();
    _active.push_back({target, &target});
}

void BonusGameSpinService::RegisterWobble(Node& target, float swayDegrees, float loopSeconds) {
    if (_wobbleIndexMap.contains(&target)) {
        return;
    }
    _wobbleIndexMap[&target] = _wobbles.size();
    // A loop of 2 seconds gives pi radians per second; zero or less gives 0, which holds the node
    // at zero rotation.
    _wobbles.push_back({.Target = target,
                        .Key = &target,
                        .StartTime = Time::Now(),
                        .HalfSwayRad = swayDegrees * 0.5f * std::numbers::pi_v<float> / 180.f,
                        .Frequency = loopSeconds > 0.f ? 2.f * std::numbers::pi_v<float> / loopSeconds : 0.f});
}

void BonusGameSpinService::Unregister(Node& target) {
    SwapRemove(_active, _indexMap, target);
}

void BonusGameSpinService::UnregisterWobble(Node& target) {
    SwapRemove(_wobbles, _wobbleIndexMap, target);
}

void BonusGameSpinService::OnLateUpdate() {
    if (_active.empty() && _wobbles.empty()) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Spin");
    if (!_active.empty()) {
        _angle = FoldAngle(_angle + SpinSpeed * Time::Delta());
        const Quaternion rotation = AngleAxis(_angle, Axis::Back);
        for (std::size_t i = _active.size(); i-- > 0;) {
            // A node that is gone is skipped; its entry stays until it is unregistered.
            if (_active[i].Target) {
                _active[i].Target->SetLocalRotation(rotation);
            }
        }
    }
    const float now = Time::Now();
    for (std::size_t i = _wobbles.size(); i-- > 0;) {
        const Wobble& wobble = _wobbles[i];
        if (wobble.Target) {
            const float phi = wobble.HalfSwayRad * std::sin((now - wobble.StartTime) * wobble.Frequency);
            // phi peaks at half the sway and is doubled here, so a sway of 20 swings from -20 to
            // 20 degrees.
            wobble.Target->SetLocalRotation(AngleAxis(2.f * phi * 180.f / std::numbers::pi_v<float>, Axis::Back));
        }
    }
}

void BonusGameSpinService::OnDestroy() {
    _active.clear();
    _indexMap.clear();
    _wobbles.clear();
    _wobbleIndexMap.clear();
}

} // namespace Corvel
