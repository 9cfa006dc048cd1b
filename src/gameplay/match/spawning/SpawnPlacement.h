#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace Corvel {

class PlaygroundView;
class Spawnable;
class Spawnee;
class SpawnManager;

/// Decides where an item of one kind may appear: well inside the arena, apart from the others, and out of sight.
class SpawnPlacement {
public:
    SpawnPlacement(const SpawnManager& manager, PlaygroundView& playground, const Spawnee& spawnee);

    /// Whether the kind's own distances count. A pump tower's do only while the arena mechanics override it.
    static bool UsesGameplayMechanicsPlacement(const Spawnee& spawnee);
    /// Never true without a camera.
    static bool IsOutsideCameraView(Vector3 point);

    /// One draw.
    std::optional<Vector3> GetRandomPointOnPlayground() const;
    bool CanReusePosition(Vector3 point) const;
    /// The item at the seed position does not count as being in the way.
    bool CanPlaceComboSibling(Vector3 point, Vector3 seedPosition) const;

    float RequiredDistance(const Spawnable& occupied) const;
    /// The most that `RequiredDistance` answers for any item there could be.
    float FarthestRequiredDistance() const;

private:
    bool IsValidPointOnPlayground(Vector3 point, std::optional<Vector3> ignoredPosition = {}) const;
    bool IsClearOfLocalPlayer(Vector3 point, float minDistance) const;
    bool IsClearOfOccupied(Vector3 point, std::optional<Vector3> ignoredPosition) const;

    const SpawnManager& _manager;
    PlaygroundView& _playground;
    const Spawnee& _spawnee;
    float _minDistance;
    float _edgeOffset;
    bool _canBeOccupied;
};

} // namespace Corvel
