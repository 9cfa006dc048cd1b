#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class Node;
class RectTransform;

/// Changes to one component of a node's place or a rectangle's.
namespace Transforms {

void SetX(Node& node, float x);
void SetZ(Node& node, float z);
void SetLocalX(Node& node, float x);
void SetLocalY(Node& node, float y);
void SetAnchoredX(RectTransform& rect, float x);
void SetAnchoredY(RectTransform& rect, float y);
void SetSizeDeltaX(RectTransform& rect, float x);

/// They stay children until the frame's updates are over.
void DestroyChildren(Node& node);
/// The local position that would put the node at `worldPosition`.
Vector3 GetParentLocalPosition(const Node& node, Vector3 worldPosition);

} // namespace Transforms

} // namespace Corvel
