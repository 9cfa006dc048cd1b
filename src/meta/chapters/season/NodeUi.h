#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetReference.h"

namespace Corvel {

class GenericChapterReward;
class Image;
class Label;
class NodeRewardUi;
class RectTransform;
class UIButtonView;

/// One node of the season road: a checkmark once passed, a disc with its number while ahead, nothing on the stadium;
/// ahead of the player it carries the bubble of its level's reward.
class NodeUi final : public AsyncBehaviour {
public:
    static Ref<NodeUi> Build(Node& parent);

    void Setup(int nodeIdx, int playerCurrentIdx, bool isStadium);
    /// Not awaited; `reward` may be empty.
    Task<> SetupReward(Ref<GenericChapterReward> reward, bool flippedBackground, bool upcomingReward,
                       int currentPlayerLevel);
    /// Keeps the heights of the band in which the node is shown.
    void SetupAnchors(Vector3 bottomAnchor, Vector3 topAnchor);
    void CheckVisibility();
    void OnNodeClicked();

    RectTransform& Transform() const { return *_transform; }
    int Index() const { return _index; }
    const Handle<NodeRewardUi>& RewardUi() const { return _rewardUi; }
    bool IsReached() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    static Node& BuildUnreachedMarker(Node& parent);
    static Node& BuildReachedMarker(Node& parent);

    Handle<RectTransform> _transform;
    AssetReference _rewardUiPrefab;
    Handle<Image> _base;
    Handle<Image> _checkmark;
    Handle<Label> _indicator;
    Handle<UIButtonView> _buttonView;
    Handle<NodeRewardUi> _rewardUi;
    float _bottomAnchor = 0.f;
    float _topAnchor = 0.f;
    bool _rewardShouldShow = false;
    int _index = 0;
};

} // namespace Corvel
