#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class CollectToWinPrizeBubbleView;

/// Spreads the milestone bubbles down the height of its rectangle, alternating their lean, and lets them pop in from
/// the bottom. The rectangle spans the fill bar's height: the top bubble's middle stands at its top, and each lower one
/// a milestone's share further down, where the fill stops when that milestone is reached.
class CollectToWinBubbleLayoutView final : public Component {
public:
    int BubbleCount = 4;

    /// Destroys the previous bubbles and makes `BubbleCount` new ones, top first.
    std::vector<Handle<CollectToWinPrizeBubbleView>> GetBubbles();
    void PlayAppearAnimation();
    void ResetToDefault();
    /// The height of a bubble's top edge from the top of the layout, for a layout of that height.
    static float BubbleY(int index, int count, float height);

private:
    void OnLateUpdate() override;
    void Layout();

    std::vector<Handle<CollectToWinPrizeBubbleView>> bubbles;
    float scaleFactor = 1.f;
    float lastContainerHeight = -1.f;
};

} // namespace Corvel
