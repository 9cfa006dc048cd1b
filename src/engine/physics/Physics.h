#pragma once

#include "engine/math/Extent.h"
#include "engine/math/OutlineIndex.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class Collider;
class ColliderShape;

/// What a ray or a circle ran into. The collider is there until the end of the frame.
struct CastHit {
    Collider* Target = nullptr;
    Vector2 Point{};
    float Distance = 0.f;
};

enum class SimulationMode {
    /// The engine steps the world after every fixed step.
    FixedStep,
    /// Only `Simulate` does.
    Script
};

/// The world of colliders and bodies.
///
/// Queries see triggers and solids alike. They find colliders where their nodes stood at the first query of the frame
/// or fixed step that asked for their layer: call `SyncTransforms` to ask about one that has been moved since. Changes
/// of shape count at once.
namespace Physics {

/// The nearest hit. A cast that starts inside a collider hits it at distance zero, even without a direction.
std::optional<CastHit> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                  LayerMask mask = AllLayers);
/// One hit for each collider, the nearest first, as many as fit. Answers the part of `buffer` that it filled.
std::span<CastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance, std::span<CastHit> buffer,
                              LayerMask mask = AllLayers);

/// In the order in which they were enabled, as many as fit. Answers the part of `buffer` that it filled.
std::span<Collider*> OverlapCircle(Vector2 center, float radius, std::span<Collider*> buffer,
                                   LayerMask mask = AllLayers);
bool AnyOverlapsCircle(Vector2 center, float radius, LayerMask mask = AllLayers);

/// Answers `AnyOverlapsCircle` for many circles in one area from a single search of the world, which it makes on the
/// first question after each `Gather`. What it found holds until a collider in the area changes or goes.
class OverlapArea {
public:
    /// Forgets what was found, and searches `area` when next asked.
    void Gather(const Extent& area, LayerMask mask);
    /// The circle must lie within the gathered area.
    bool AnyOverlapsCircle(Vector2 center, float radius);

private:
    struct Found {
        Extent Bounds;
        const ColliderShape* Shape;
        /// Its links near the area, in `_links`: gathered when a circle first comes within its bounds.
        std::uint32_t FirstLink = 0;
        std::uint32_t LinkCount = 0;
        bool HasLinks = false;
        /// Whether the area lies in its filling, once asked: the same for every point of an area that no link is near.
        std::optional<bool> EnclosesArea;
    };

    Extent _area;
    LayerMask _mask = AllLayers;
    bool _isSearched = false;
    std::vector<Found> _found;
    std::vector<OutlineIndex::Link> _links;
};

/// Every layer meets every other until it is told otherwise. Queries go by their own mask alone.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

SimulationMode GetSimulationMode();
void SetSimulationMode(SimulationMode mode);
/// Moves the bodies and raises the contact events. Does nothing when called from one of those events.
void Simulate(float seconds);
void SyncTransforms();

/// For the engine's loop: around the components' fixed step, and before their update.
void BeginFixedStep();
void EndFixedStep(float seconds);
void Interpolate(float fraction);
/// Back to the state of a new process, once every collider and body has gone.
void Reset();

} // namespace Physics
} // namespace Corvel
