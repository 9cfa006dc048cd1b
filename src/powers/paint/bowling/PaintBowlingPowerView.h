#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class IPlayer;
class MeshRenderer;
class PlayerVfxInstanceView;
class ShieldedAreaView;

/// The paint ball of the bowling power. It rolls straight ahead from its owner for a set distance and time, and
/// stops early at an opponent's head or trail, the arena's border, or a shield that it did not start in; then it
/// hands over the ribbon of its path.
class PaintBowlingPowerView final : public Component {
public:
    /// The ribbon along the path: a closed ring of five points.
    Event<std::vector<Vector2>> OnBallCollided;

    static Ref<PaintBowlingPowerView> Build(Node& parent);

    /// `initialRadius` is the ball's and half the ribbon's width.
    void Setup(const Handle<IPlayer>& owner, float distance, float time, float initialRadius);
    /// Rolls it from the owner; does nothing when `isActive` is false.
    void Activate(bool isActive, Vector3 direction);

    bool IsRolling() const { return _isRolling; }
    /// A ball from inside a shield leaves that one freely, and stops at any other.
    bool StopsAtShield(const ShieldedAreaView& shield) const;
    /// What touching a player does: another's head or trail stops the ball.
    void TryCollideWithPlayer(const Handle<IPlayer>& player);

    /// The ribbon of a path from `start` to `end` along `direction`, `width` wide.
    static std::vector<Vector2> Ribbon(Vector2 start, Vector2 end, Vector2 direction, float width);

private:
    void OnUpdate() override;
    void CheckContacts();
    void BallDestinationReached();
    void SetShown(bool shown) const;

    Handle<Node> _graphics;
    Handle<Node> _spin;
    Handle<PlayerVfxInstanceView> _sphereVfx;
    std::vector<Handle<MeshRenderer>> _tinted;
    Handle<IPlayer> _owner;
    float _distance = 5.f;
    float _time = 2.f;
    float _initialRadius = 1.f;
    Vector2 _lastDirection{};
    Vector2 _startPosition{};
    bool _collided = false;
    bool _isRolling = false;
    Tween _ballSequence;
};

} // namespace Corvel
