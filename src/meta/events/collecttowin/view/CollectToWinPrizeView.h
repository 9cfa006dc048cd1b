#pragma once

#include "core/async/AsyncBehaviour.h"
#include "meta/events/collecttowin/CollectToWinModels.h"

namespace Corvel {

class CanvasGroup;
class ChestUIView;
class Image;
class Label;
class RectTransform;

/// One prize of a milestone bubble: a chest, or an amount of coins or gems. The missions' screens show their own
/// currency rewards in it too.
class CollectToWinPrizeView final : public AsyncBehaviour {
public:
    static Ref<CollectToWinPrizeView> Build(Node& parent);

    const CollectToWinPrizeModel& PrizeModel() const { return _prizeModel; }
    void SetPrize(const CollectToWinPrizeModel& prizeModel);
    void SetClaimed(bool isClaimed, bool instantly);
    void SetHidden(bool isHidden) const;
    /// Where currency bursts from.
    Vector3 CoinGemPosition() const;
    Handle<RectTransform> ChestTransform() const;

private:
    Handle<Node> skinParent;
    Handle<Node> coinParent;
    Handle<Label> coinText;
    Handle<Image> coinImage;
    Handle<Node> gemParent;
    Handle<Label> gemText;
    Handle<Image> gemImage;
    Handle<Node> spawnPosition;
    Handle<CanvasGroup> canvasGroup;
    Handle<Node> _sparkles;
    Handle<ChestUIView> _chestView;
    Handle<Node> _chestParent;
    CollectToWinPrizeModel _prizeModel;
};

} // namespace Corvel
