#include "engine/scene/Node.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace Corvel {
namespace {

// The bits of a column, four lanes at a time.
using Lanes = uint32_t __attribute__((vector_size(16)));

constexpr uint32_t OneBits = 0x3f800000;

// Whether a local transform neither turns nor scales, to the bit: the first three columns of its matrix are then the
// identity's, with positive zeros.
bool OnlyMoves(Quaternion rotation, Vector3 scale) {
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    return (bits(rotation.x) | bits(rotation.y) | bits(rotation.z)) == 0 && bits(rotation.w) == OneBits &&
           bits(scale.x) == OneBits && bits(scale.y) == OneBits && bits(scale.z) == OneBits;
}

// The parent's matrix times a local one that only moves, to the bit as the full product works it out. Each of the first
// three columns is the parent's column plus three products with a positive zero, which change nothing but the sign of a
// zero: it stays negative only where all four of the parent's columns are negative in that row. An infinity or NaN
// times zero is no zero, so a parent with one answers false and is left to the full product.
bool MultiplyByMove(const Matrix4& parent, Vector3 position, Matrix4& product) {
    constexpr uint32_t Sign = 0x80000000;
    constexpr uint32_t Exponent = 0x7f800000;
    Lanes columns[4];
    Lanes allNegative = ~Lanes{};
    Lanes nonFinite{};
    for (int column = 0; column < 4; ++column) {
        std::memcpy(&columns[column], &parent[column], sizeof(Lanes));
        allNegative &= columns[column];
        nonFinite |= (Lanes)((columns[column] & Exponent) == Exponent);
    }
    if ((nonFinite[0] | nonFinite[1] | nonFinite[2] | nonFinite[3]) != 0) {
        return false;
    }
    for (int column = 0; column < 3; ++column) {
        const Lanes isZero = (Lanes)((columns[column] & ~Sign) == 0);
        const Lanes kept = columns[column] & ~(isZero & ~allNegative & Sign);
        std::memcpy(&product[column], &kept, sizeof(Lanes));
    }
    product[3] = parent[0] * position.x + parent[1] * position.y + parent[2] * position.z + parent[3];
    return true;
}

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

// About half the nodes that a frame works out only move: a container, a collider, a sprite under its carrier. Theirs is
// the parent's matrix with a new last column, without composing and multiplying the identity in.
const Matrix4& Node::WorldMatrix() const {
    if (_stale & StaleTransform) {
        if (!Parent()) {
            _worldMatrix = LocalMatrix();
        } else if (const Matrix4& parent = _parent->WorldMatrix();
                   !OnlyMoves(_localRotation, _localScale) || !MultiplyByMove(parent, _localPosition, _worldMatrix)) {
            _worldMatrix = parent * LocalMatrix();
        }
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
