#include "engine/physics/world/PoseSmoother.h"

#include "engine/scene/Node.h"

namespace Corvel {
namespace {

/// A longer move within one step is a jump, and is shown as one.
constexpr float MaxSmoothedDistance = 4.f;

} // namespace

void PoseSmoother::BeginStep(Node& node) {
    _inStep = true;
    Follow(node);
    _position.Previous = _position.Current;
    _rotation.Previous = _rotation.Current;
    Place(node, _position.Current, _rotation.Current);
}

void PoseSmoother::EndStep(const Node& node) {
    const Vector2 position(node.LocalPosition());
    const bool jumped = Distance(position, _position.Previous) > MaxSmoothedDistance;
    if (jumped || !_inStep) {
        Follow(node);
    } else {
        _position = {_position.Previous, position, position};
        _rotation = {_rotation.Previous, node.LocalRotation(), node.LocalRotation()};
    }
    _inStep = false;
}

void PoseSmoother::Show(Node& node, float fraction) {
    Follow(node);
    const bool turns = _rotation.Previous != _rotation.Current;
    Place(node, _position.Previous + (_position.Current - _position.Previous) * fraction,
          turns ? glm::slerp(_rotation.Previous, _rotation.Current, fraction) : _rotation.Current);
}

void PoseSmoother::Follow(const Node& node) {
    _position.Follow(Vector2(node.LocalPosition()));
    _rotation.Follow(node.LocalRotation());
}

// The turn first: it marks everything below stale in what a move does too, so that the move's walk ends at the node.
void PoseSmoother::Place(Node& node, Vector2 position, const Quaternion& rotation) {
    if (rotation != _rotation.Shown) {
        node.SetLocalRotation(rotation);
    }
    if (position != _position.Shown) {
        node.SetLocalPosition(Vector3(position, node.LocalPosition().z));
    }
    _position.Shown = Vector2(node.LocalPosition());
    _rotation.Shown = node.LocalRotation();
}

} // namespace Corvel
