/*
 * Replaces single components of positions and sizes by reading the whole vector, changing one part
 * and writing it back. It also destroys a node's children and converts world points to a parent's
 * space.
 */
#include "utils/extensions/Transforms.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "utils/extensions/Vectors.h"

#include <vector>

namespace Corvel::Transforms {

// Works on the world position, so the parent's transform counts; the local setters below are
// relative to the parent.
void SetX(Node& node, float x) {
    node.SetPosition(Vectors::WithX(node.Position(), x));
}

void SetZ(Node& node, float z) {
    node.SetPosition(Vectors::WithZ(node.Position(), z));
}

void SetLocalX(Node& node, float x) {
    node.SetLocalPosition(Vectors::WithX(node.LocalPosition(), x));
}

void SetLocalY(Node& node, float y) {
    node.SetLocalPosition(Vectors::WithY(node.LocalPosition(), y));
}

void SetAnchoredX(RectTransform& rect, float x) {
    rect.SetAnchoredPosition(Vectors::WithX(rect.AnchoredPosition(), x));
}

void SetAnchoredY(RectTransform& rect, float y) {
    rect.SetAnchoredPosition(Vectors::WithY(rect.AnchoredPosition(), y));
}

void SetSizeDeltaX(RectTransform& rect, float x) {
    rect.SetSizeDelta(Vectors::WithX(rect.SizeDelta(), x));
}

void DestroyChildren(Node& node) {
    // The loop walks a copy of the list, so changes to the node's children cannot disturb the
    // iteration.
    for (const Ref<Node>& child : std::vector(node.Children())) {
        Destroy(child);
    }
}

Vector3 GetParentLocalPosition(const Node& node, Vector3 worldPosition) {
    // A node without a parent has local space equal to world space.
    return node.Parent() ? node.Parent()->InverseTransformPoint(worldPosition) : worldPosition;
}

} // namespace Corvel::Transforms
