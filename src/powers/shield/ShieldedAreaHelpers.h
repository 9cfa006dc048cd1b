#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <utility>
#include <vector>

namespace Corvel {

class CircleCollider;
class IPlayer;
class ShieldedAreaView;

/// Every shield standing in the match, for the powers that must respect them, and the colliders by which the
/// shields' rims keep players out.
class ShieldedAreaHelpers {
public:
    /// Whether a target at `targetPosition` is safe from an action of `player`: inside a shield that is not the
    /// player's, unless the player stands in a shield of that same owner.
    static bool IsProtectedByShieldedArea(Vector3 targetPosition, const IPlayer& player);
    static bool IsInShieldedArea(Vector3 position);
    /// Cuts the other owners' shields out of `shape` into `output`; false, leaving `output` alone, when none is near.
    static bool CutShieldedAreasFromShape(Vector3 center, float radius, const std::vector<Vector2>& shape, int ownerId,
                                          std::vector<Vector2>& output);
    /// The first rim that the ray from `origin` along `direction` meets: the point, and the point less the shield's
    /// centre. Both zero when it meets none.
    static std::pair<Vector2, Vector2> GetCollisionPoints(Vector2 origin, Vector2 direction, float radius);

    /// Null while the custom collision world runs.
    static Handle<CircleCollider> GetShieldColliderForPlayer(IPlayer& player);
    static void SetPlayerShieldColliderEnabled(IPlayer& player, bool enabled);
    static void TryDestroyColliderForPlayer(IPlayer& player);
    /// Only once no shielded-area power is left.
    static void TryDestroyAllPlayerColliders();
    static Handle<CircleCollider> CreateCollider(IPlayer& player);

    static void RegisterPower();
    static void DeregisterPower();
    static void RegisterShieldedArea(ShieldedAreaView& view);
    static void UnregisterShieldedArea(ShieldedAreaView& view);
    static const std::vector<Handle<ShieldedAreaView>>& ShieldedAreas();
};

} // namespace Corvel
