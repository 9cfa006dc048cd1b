#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <optional>
#include <unordered_map>

namespace Corvel {

class AttractableSpawnable;
class Player;
class ZoneManager;

/// The local player's magnet: each frame it finds the pickups in range, and each physics step it moves them.
class AttractableSpawnableService final : public Component, public IService {
public:
    /// For each pickup that the ordinary range catches.
    Event<> AttractionStarted;

    void OnServiceInitialize() override;

    void Register(AttractableSpawnable& pickup);
    void Unregister(AttractableSpawnable& pickup);

    float CurrentRange() const { return _range; }
    void SetRange(float range) { _range = range; }
    void SetMagnetizationMultiplier(float multiplier);
    void ResetRange() { SetMagnetizationMultiplier(1.f); }

    /// Until `EndGrace`, whatever is within that range flies so as to arrive within `duration` from now.
    void StartGrace(float duration, float range);
    void EndGrace() { _grace.reset(); }
    bool IsGraceActive() const { return _grace.has_value(); }

    /// Leaves alone those that are collected.
    void TerminateAllAttractions();
    void TerminateActiveAttractions();

private:
    struct Grace {
        float EndTime;
        float Range;
    };

    void OnUpdate() override;
    void OnFixedStep() override;

    Handle<Player> LocalPlayer() const;
    void DetectInGrace(Node& player);
    /// From the last to the first, so that a pickup may unregister itself.
    template <class Visit>
    void ForEachPickup(Visit visit);

    CachedService<ZoneManager> _zoneManager;
    std::vector<Handle<AttractableSpawnable>> _instances;
    std::unordered_map<Handle<AttractableSpawnable>, std::size_t> _indexMap;
    std::optional<Grace> _grace;
    float _range = 0.f;
    bool _frozen = false;
};

} // namespace Corvel
