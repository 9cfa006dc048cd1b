/*
 * Creates the milestone bubbles and keeps them spaced and scaled to the height of the owner's
 * rectangle. GetBubbles fills the list that the other methods work on, so BubbleCount has to be
 * set before it is called. Layout notes the height it used, and OnLateUpdate runs it again once
 * the rectangle has a different one.
 */
#include "meta/events/collecttowin/view/CollectToWinBubbleLayoutView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float AppearStep = 0.04f;
/// Of a bubble's height, what its face leaves free above and below it.
constexpr float BubbleMargin = 20.f;

} // namespace

// The bubble's pivot is its top edge, so half its height is added to bring its middle to the
// wanted place. In a layout 1000 high with 4 bubbles, index 0 gives 115 and index 1 gives -250 +
// 115 = -135. A count of 0 is treated as 1 to avoid dividing by zero.
float CollectToWinBubbleLayoutView::BubbleY(int index, int count, float height) {
    const float middle = -static_cast<float>(index) * height / static_cast<float>(std::max(count, 1));
    return middle + CollectToWinPrizeBubbleView::Height / 2.f;
}

std::vector<Handle<CollectToWinPrizeBubbleView>> CollectToWinBubbleLayoutView::GetBubbles() {
    for (const auto& bubble : bubbles) {
        if (bubble) {
            Destroy(&bubble->Owner());
        }
    }
    bubbles.clear();
    for (int index = 0; index < BubbleCount; ++index) {
        const bool even = index % 2 == 0;
        const Ref<CollectToWinPrizeBubbleView> bubble =
            even ? CollectToWinPrizeBubbleView::BuildLeft(Owner()) : CollectToWinPrizeBubbleView::BuildRight(Owner());
        // Each bubble's connector rises behind the bubble above it, so the lower ones are drawn first.
        bubble->Owner().SetAsFirstSibling();
        bubbles.emplace_back(bubble);
    }
    Layout();
    return bubbles;
}

void CollectToWinBubbleLayoutView::Layout() {
    const float height = Owner().Get<RectTransform>()->GetRect().height;
    // Bubbles closer than their own height shrink, so that none covers its neighbour.
    const float spacing = height / static_cast<float>(std::max(static_cast<int>(bubbles.size()), 1));
    // Four bubbles in a height of 630 have 157.5 each, and 157.5 / 210 shrinks them to 0.75; from
    // 210 each upwards they keep full size.
    scaleFactor = std::min(1.f, spacing / (CollectToWinPrizeBubbleView::Height - BubbleMargin));
    lastContainerHeight = height;
    for (int index = 0; index < static_cast<int>(bubbles.size()); ++index) {
        if (const auto& bubble = bubbles[static_cast<std::size_t>(index)]) {
            bubble->Owner().SetLocalScale(Vector3(scaleFactor));
            RectTransform::Of(bubble->Owner())
                .SetAnchoredPosition({0.f, BubbleY(index, static_cast<int>(bubbles.size()), height)});
        }
    }
}

void CollectToWinBubbleLayoutView::OnLateUpdate() {
    if (bubbles.empty()) {
        return;
    }
    if (!Math::Approximately(Owner().Get<RectTransform>()->GetRect().height, lastContainerHeight)) {
        Layout();
    }
}

void CollectToWinBubbleLayoutView::PlayAppearAnimation() {
    for (int step = 0; step < static_cast<int>(bubbles.size()); ++step) {
        // Counts back from the end of the list, which is the bottom: of four bubbles, the lowest
        // starts at once and the top one after 0.12 seconds.
        const auto& bubble = bubbles[bubbles.size() - 1 - static_cast<std::size_t>(step)];
        if (bubble) {
            bubble->PlayAppearAnimation(AppearStep * static_cast<float>(step));
        }
    }
}

void CollectToWinBubbleLayoutView::ResetToDefault() {
    for (const auto& bubble : bubbles) {
        if (bubble) {
            bubble->SetHidden();
        }
    }
}

} // namespace Corvel
