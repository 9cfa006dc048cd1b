#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace Corvel {
class Camera;
class Canvas;
class MinimapController;
class Node;
} // namespace Corvel

namespace Corvel::Online {

class LockstepMatchRunner;

/// An arrow on a circle round the middle of the screen for each grave of the local team, pointing at it.
class TeamReviveArrowView final : public Component {
public:
    using Prefab = std::function<Node&(Node& parent)>;

    explicit TeamReviveArrowView(Prefab arrowPrefab = {}) : _arrowPrefab(std::move(arrowPrefab)) {}

    static constexpr float AnchorRadius = 160.f;

    std::size_t ArrowCount() const { return _arrows.size(); }
    /// The arrow of a grave, or nothing.
    Handle<Node> ArrowOf(std::uint64_t grave) const;
    /// Lays the arrow on the circle round the middle of this view, turned toward the point of the arena as the camera
    /// shows it. A point inside the circle lies in plain sight beside the middle, where an arrow on the circle would
    /// point away from it: the arrow is then hidden.
    void Point(Node& arrow, Vector3 world, const Camera& camera, const Canvas& canvas) const;

private:
    void OnUpdate() override;
    void OnDestroy() override;
    Node& CreateArrow();
    void RemoveAll();

    CachedService<LockstepMatchRunner> _runner;
    std::map<std::uint64_t, Handle<Node>> _arrows;
    std::set<std::uint64_t> _seen;
    std::set<std::uint64_t> _stale;
    Prefab _arrowPrefab;
    float _anchorRadius = AnchorRadius;
};

/// A grave in the arena, in its team's colour and on the minimap, for each revive collectible.
class TeamReviveCollectibleView final : public Component {
public:
    using Prefab = std::function<Node&(Node& parent)>;

    explicit TeamReviveCollectibleView(Prefab gravePrefab = {}) : _gravePrefab(std::move(gravePrefab)) {}

    std::size_t GraveCount() const { return _graves.size(); }
    Handle<Node> GraveOf(std::uint64_t grave) const;

    /// The grave that the match shows: a headstone with a cross, white to take its team's colour.
    static Node& BuildGrave(Node& parent);

private:
    void OnUpdate() override;
    void OnDestroy() override;

    CachedService<LockstepMatchRunner> _runner;
    CachedService<MinimapController> _minimap;
    std::map<std::uint64_t, Handle<Node>> _graves;
    std::set<std::uint64_t> _seen;
    std::set<std::uint64_t> _stale;
    Prefab _gravePrefab;
    float _zOffset = -0.1f;
    float _placeholderScale = 1.5f;
    bool _showOnMinimap = true;
};

} // namespace Corvel::Online
