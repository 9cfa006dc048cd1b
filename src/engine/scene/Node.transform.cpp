#include "engine/scene/Node.h"

namespace Corvel {
namespace {

Vector3 Unscaled(Vector3 vector, Vector3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        vector[axis] = scale[axis] != 0.f ? vector[axis] / scale[axis] : 0.f;
    }
    return vector;
}

} // namespace

// Marks the given parts of the transform stale here and below. Each part is worked out from the parent's first, so a
// node that is stale in all of them has nothing fresh in them below it; nor has a child off the list of those that
// kept a part, so the walk reads no other child. One that is then stale in every part leaves the list.
//
// A node that is not active in the hierarchy keeps none of its products: once marked stale it stays so while it is off,
// and works them out afresh whenever it is asked. So a walk stops at the first node of a branch that is switched off
// and read since, and moving a car, say, leaves its idle effects alone.
template <uint8_t Parts>
void Node::MarkStale() const {
    if ((_stale & Parts) == Parts) {
        return;
    }
    _stale |= Parts;
    const Node** link = &_firstFresh;
    while (const Node* child = *link) {
        child->MarkStale<Parts>();
        if (child->_stale == AllParts) {
            *link = std::exchange(child->_nextFresh, nullptr);
            child->_isListedFresh = false;
        } else {
            link = &child->_nextFresh;
        }
    }
}

void Node::SetLocalPosition(Vector3 position) {
    // A move turns and scales nothing: the kept rotations and scales here and below stay true.
    if (std::exchange(_localPosition, position) != position) {
        MarkStale<StaleTransform>();
    }
}

void Node::SetLocalRotation(Quaternion rotation) {
    if (std::exchange(_localRotation, rotation) != rotation) {
        MarkStale<StaleTransform | StaleRotation>();
    }
}

void Node::SetLocalScale(Vector3 scale) {
    if (std::exchange(_localScale, scale) != scale) {
        MarkStale<StaleTransform | StaleScale>();
    }
}

Vector3 Node::Position() const {
    // The kept matrix of a node at the top of a scene is its local one, whose last column is the local position: so
    // while it is fresh, the parent need not be looked at.
    if (!(_stale & StaleTransform)) {
        return Vector3(_worldMatrix[3]);
    }
    if (!Parent()) {
        return _localPosition;
    }
    // The last column of the world matrix, summed in the order that the product of the matrices sums it, without
    // working out the rotation and scale that a position does not need.
    const Matrix4& parent = _parent->WorldMatrix();
    return Vector3(parent[0] * _localPosition.x + parent[1] * _localPosition.y + parent[2] * _localPosition.z +
                   parent[3]);
}
void Node::SetPosition(Vector3 position) {
    SetLocalPosition(Parent() ? _parent->InverseTransformPoint(position) : position);
}
Vector2 Node::Position2D() const {
    return ToVector2(Position());
}
void Node::SetPosition2D(Vector2 position) {
    SetPosition(ToVector3(position, Position().z));
}
// Like the world matrix, these are worked out from the parent's, so that a node's flag is cleared only after its
// parent's.
Quaternion Node::Rotation() const {
    if (_stale & StaleRotation) {
        _worldRotation = Parent() ? _parent->Rotation() * _localRotation : _localRotation;
        KeepFresh(StaleRotation);
    }
    return _worldRotation;
}

void Node::SetRotation(Quaternion rotation) {
    SetLocalRotation(glm::normalize(Parent() ? Inverse(_parent->Rotation()) * rotation : rotation));
}

Vector3 Node::WorldScale() const {
    if (_stale & StaleScale) {
        _worldScale = Parent() ? _parent->WorldScale() * _localScale : _localScale;
        KeepFresh(StaleScale);
    }
    return _worldScale;
}
Vector3 Node::Right() const {
    return TransformDirection(Axis::Right);
}
Vector3 Node::Up() const {
    return TransformDirection(Axis::Up);
}
Vector3 Node::Forward() const {
    return TransformDirection(Axis::Forward);
}
Matrix4 Node::LocalMatrix() const {
    return Compose(_localPosition, _localRotation, _localScale);
}

const Matrix4& Node::WorldMatrix() const {
    if (_stale & StaleTransform) {
        _worldMatrix = Parent() ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        KeepFresh(StaleTransform);
        ++_transformVersion;
    }
    return _worldMatrix;
}

uint32_t Node::TransformVersion() const {
    WorldMatrix();
    return _transformVersion;
}

Vector3 Node::TransformPoint(Vector3 local) const {
    return MultiplyPoint(WorldMatrix(), local);
}
Vector3 Node::TransformDirection(Vector3 local) const {
    return Rotation() * local;
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = Parent() ? _parent->InverseTransformPoint(world) : world;
    return Unscaled(Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Node::InverseTransformVector(Vector3 world) const {
    const Vector3 inParent = Parent() ? _parent->InverseTransformVector(world) : world;
    return Unscaled(Inverse(_localRotation) * inParent, _localScale);
}

Vector3 Node::InverseTransformDirection(Vector3 world) const {
    return Inverse(Rotation()) * world;
}

void Node::InvalidateTransform() {
    MarkStale<StaleTransform | StaleRotation | StaleScale>();
}

} // namespace Corvel
