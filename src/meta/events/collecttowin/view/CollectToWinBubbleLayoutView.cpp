#include "meta/events/collecttowin/view/CollectToWinBubbleLayoutView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"

namespace Corvel {

namespace {

constexpr float AppearStep = 0.04f;

} // namespace

float CollectToWinBubbleLayoutView::BubbleY(int index, int count, float height, float topOffset) {
    const float y = -static_cast<float>(index) * height / static_cast<float>(std::max(count, 1));
    return index == 0 ? y - topOffset / 2.f : y;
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
    scaleFactor = 1.f;
    lastContainerHeight = height;
    for (int index = 0; index < static_cast<int>(bubbles.size()); ++index) {
        if (const auto& bubble = bubbles[static_cast<std::size_t>(index)]) {
            bubble->Owner().SetLocalScale(Vector3(scaleFactor));
            RectTransform::Of(bubble->Owner())
                .SetAnchoredPosition({0.f, BubbleY(index, static_cast<int>(bubbles.size()), height, _topOffset)});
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
