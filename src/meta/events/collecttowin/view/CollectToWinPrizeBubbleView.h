#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class CanvasGroup;
class CollectToWinPrizeView;
class Image;
class Label;
class UIButtonView;
struct CollectToWinMilestoneModel;

/// A milestone of the event's screen: its prizes, the count that reaches it, and the look of a claimed one.
class CollectToWinPrizeBubbleView final : public AsyncBehaviour {
public:
    static constexpr float Height = 230.f;

    /// The two templates lean their prizes to either side of the bar.
    static Ref<CollectToWinPrizeBubbleView> BuildLeft(Node& parent);
    static Ref<CollectToWinPrizeBubbleView> BuildRight(Node& parent);

    CollectToWinMilestoneModel* MilestoneModel = nullptr;
    std::vector<Handle<CollectToWinPrizeView>> PrizeViews;

    void SetContent(CollectToWinMilestoneModel& milestone, bool isClaimed, bool isLast);
    void SetIsClaimed(bool isClaimed, bool instantly);
    void PlayAppearAnimation(float delay);
    void PlayReachedAnimation();
    void SetHidden();

private:
    static Ref<CollectToWinPrizeBubbleView> Build(Node& parent, bool leansRight);
    void FirstUse();
    void OnClicked();

    Handle<Node> _currencyContent;
    Handle<Label> requirementText;
    Handle<CanvasGroup> indicator;
    Handle<Node> scaleParent;
    Handle<Image> _face;
    Handle<UIButtonView> _button;
    Handle<Node> line;
    Handle<Node> checkmarkImage;
    bool isInitialized = false;
    Tween _scaleTween;
    Tween _punch;
};

} // namespace Corvel
