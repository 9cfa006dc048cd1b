/*
 * Copies a card placement onto a rect; depth goes in through the node's local position, because
 * the anchored position takes only x and y.
 */
#include "skins/model/SkinDefinition.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace Corvel {

void CardViewTransform::ApplyToRectTransform(RectTransform& rect) const {
    Node& node = rect.Owner();
    node.SetLocalPosition(ToVector3(ToVector2(node.LocalPosition()), Position.z));
    rect.SetAnchoredPosition(ToVector2(Position));
    node.SetLocalEulerAngles(Rotation);
    rect.SetSizeDelta(Size);
    rect.SetPivot(Pivot);
}

} // namespace Corvel
