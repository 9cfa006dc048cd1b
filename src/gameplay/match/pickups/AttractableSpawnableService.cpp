/*
 * Holds the registered pickups and drives their flights towards the local player. OnUpdate looks
 * for pickups in range and starts them, while OnFixedStep moves those in flight; both rest while
 * play is frozen or the player jumps. A grace period replaces the ordinary detection with its own
 * range and shorter flights. Pickups may unregister while they are being visited, which the list
 * and its index map are built to bear.
 */
#include "gameplay/match/pickups/AttractableSpawnableService.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "qa/performance/ProfilerMarkerHelper.h"

namespace Corvel {
namespace {

/// A bonus game scatters hundreds of prizes.
constexpr std::size_t ExpectedPickups = 600;

const PickupMagnetizationConfig& Magnet() {
    return FeatureManager::Configuration().PickupMagnetization.Config();
}

} // namespace

void AttractableSpawnableService::OnServiceInitialize() {
    _instances.reserve(ExpectedPickups);
    _indexMap.reserve(ExpectedPickups);
    ResetRange();
    const auto setFrozen = [this](bool frozen) { _frozen = frozen; };
    EventBus::BreakTimePopUp.Subscribe(this, setFrozen);
    EventBus::BonusGameplayFrozen.Subscribe(this, setFrozen);
    EventBus::LocalPlayerKilled.Subscribe(this, [this](const auto&, const auto&) { _frozen = true; });
    EventBus::ReviveSuccess.Subscribe(this, [this](GameMode) { _frozen = false; });
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode) {
        _frozen = false;
        EndGrace();
    });
}

void AttractableSpawnableService::Register(AttractableSpawnable& pickup) {
    // The size before the append is the index the new pickup gets. A duplicate leaves both
    // containers as they were.
    if (_indexMap.try_emplace(pickup, _instances.size()).second) {
        _instances.emplace_back(pickup);
    } else {
        VandorLogger::LogWarning("[AttractableSpawnableService] Duplicate register ignored: " + pickup.Owner().Name());
    }
}

void AttractableSpawnableService::Unregister(AttractableSpawnable& pickup) {
    const auto removed = _indexMap.extract(pickup);
    if (!removed) {
        return;
    }
    const std::size_t index = removed.mapped();
    // The last entry fills the gap, so removal moves no other. Taking index 0 of three puts entry
    // 2 there, and its index is corrected below; taking the last one leaves nothing to correct.
    std::swap(_instances[index], _instances.back());
    _instances.pop_back();
    if (index < _instances.size()) {
        _indexMap[_instances[index]] = index;
    }
}

template <class Visit>
void AttractableSpawnableService::ForEachPickup(Visit visit) {
    // Backwards, because a visit may remove the visited pickup: the entry swapped into its place
    // comes from the end and has had its turn. The check inside covers a visit that removes
    // several.
    for (std::size_t index = _instances.size(); index-- > 0;) {
        if (index < _instances.size()) {
            visit(*_instances[index]);
        }
    }
}

void AttractableSpawnableService::SetMagnetizationMultiplier(float multiplier) {
    // Taken from the configured range, not the current one, so calls do not add up: 2 and then 3
    // gives three times the range.
    _range = Magnet().Range * multiplier;
}

void AttractableSpawnableService::StartGrace(float duration, float range) {
    _grace = {Time::Now() + duration, range};
}

void AttractableSpawnableService::TerminateAllAttractions() {
    ForEachPickup([](AttractableSpawnable& pickup) {
        if (pickup.IsAttracted() && !pickup.IsCollected()) {
            pickup.TerminateAttraction();
        }
    });
}

void AttractableSpawnableService::TerminateActiveAttractions() {
    ForEachPickup([](AttractableSpawnable& pickup) {
        if (pickup.IsAttracted()) {
            pickup.TerminateAttraction();
        }
    });
}

Handle<Player> AttractableSpawnableService::LocalPlayer() const {
    return _zoneManager.TryGet() ? _zoneManager->MainPlayer() : nullptr;
}

void AttractableSpawnableService::OnUpdate() {
    const auto scope = ProfilerMarkerHelper::Auto("[Magnetization] Detection");
    const Handle<Player> player = LocalPlayer();
    if (_frozen || !player || player->IsJumping()) {
        return;
    }
    // While a grace is set, the ordinary detection does not run, and no AttractionStarted is
    // raised.
    if (_grace) {
        DetectInGrace(player->Owner());
        return;
    }
    ForEachPickup([&](AttractableSpawnable& pickup) {
        if (pickup.TickMagnetDetection(player->Owner(), _range * _range)) {
            AttractionStarted.Raise();
        }
    });
}

void AttractableSpawnableService::DetectInGrace(Node& player) {
    // Flights are cut to land one fixed step before the grace ends: with 0.3 seconds left, a step
    // of 0.02 and a configured 0.5, they take 0.28.
    const float seconds = std::min(Magnet().Duration, _grace->EndTime - Time::Now() - Time::FixedStep());
    // Zero must not go through, since a flight of zero seconds would take the configured time.
    if (seconds > 0.f) {
        const float rangeSqr = _grace->Range * _grace->Range;
        ForEachPickup([&](AttractableSpawnable& pickup) { pickup.TickGraceDetection(player, rangeSqr, seconds); });
    }
}

void AttractableSpawnableService::OnFixedStep() {
    const auto scope = ProfilerMarkerHelper::Auto("[Magnetization] Movement");
    const Handle<Player> player = LocalPlayer();
    // Flights are only halted here: each pickup keeps its progress and goes on from there.
    if (!_frozen && !(player && player->IsJumping())) {
        ForEachPickup([](AttractableSpawnable& pickup) { pickup.TickMagnetMovement(Magnet().Duration); });
    }
}

} // namespace Corvel
