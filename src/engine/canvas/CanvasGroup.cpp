/*
 * Folds a group's fade, greyness and pointer blocking into the context handed down the tree, and
 * answers whether a node may be interacted with by walking up from it instead, while a shared
 * count of enabled groups that ignore their parents is kept in step on enable, on disable and when
 * the flag flips.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/canvas/draw/CanvasItem.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace Corvel {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    // A disabled group stays uncounted here, since `OnEnable` adds it by the flag it has then.
    if (std::exchange(_ignoresParentGroups, ignore) != ignore && IsActiveAndEnabled()) {
        ignoringGroups += ignore ? 1 : -1;
    }
}

void CanvasGroup::OnEnable() {
    ignoringGroups += _ignoresParentGroups ? 1 : 0;
    CanvasElement::OnEnable();
}

void CanvasGroup::OnDisable() {
    ignoringGroups -= _ignoresParentGroups ? 1 : 0;
    CanvasElement::OnDisable();
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* above = &node; above; above = above->Parent()) {
        const auto group = above->Get<CanvasGroup>();
        if (group && group->IsEnabled() && (!group->_isInteractable || group->_ignoresParentGroups)) {
            return group->_isInteractable;
        }
    }
    return true;
}

void CanvasGroup::Affect(CanvasContext& context) const {
    if (_ignoresParentGroups) {
        context.alpha = 1.f;
        context.greyness = 0.f;
        context.blocksRaycasts = true;
    }
    // Fades multiply, so 0.5 under 0.5 gives 0.25, while greyness takes the larger value and does
    // not add up.
    context.alpha *= _alpha;
    context.greyness = std::max(context.greyness, _greyness);
    context.blocksRaycasts = context.blocksRaycasts && _blocksRaycasts;
}

} // namespace Corvel
