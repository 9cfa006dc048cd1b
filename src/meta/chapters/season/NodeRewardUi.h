#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class ChapterCharacterReward;
class ChapterEcoTapReward;
class GenericChapterReward;
class Image;
class Label;
class RectTransform;
class ShineEffect;
class UIButtonView;

/// The bubble of a road node's reward: an amount and its icon, or a character's name and picture, turned toward the
/// side of the road on which it stands, and lit when it is the next reward.
class NodeRewardUi final : public AsyncBehaviour {
public:
    static constexpr std::string_view TemplateKey = "ChaptersSeason/NodeReward";

    static Ref<NodeRewardUi> Build(Node& parent);

    void Setup(const Ref<GenericChapterReward>& reward, bool leftSide, bool upcomingReward);
    Task<> SetupEcoReward(Ref<ChapterEcoTapReward> reward, CancellationToken token);
    Task<> SetupCharacterReward(Ref<ChapterCharacterReward> reward, CancellationToken token);

    const Handle<UIButtonView>& ButtonView() const { return _buttonView; }
    const Handle<Image>& RewardIcon() const { return _rewardIcon; }
    bool IsHighlighted() const;

private:
    Handle<RectTransform> _background;
    Handle<RectTransform> _buttonTransform;
    Handle<RectTransform> _arrow;
    Handle<Image> _backgroundImage;
    Handle<Image> _rewardIcon;
    Handle<Label> _rewardName;
    Handle<Label> _rewardAmount;
    Handle<UIButtonView> _buttonView;
    Handle<ShineEffect> _iconShine;
    Handle<ShineEffect> _backgroundShine;
    Handle<Image> _backgroundEdge;
    Color _backgroundCurrencies;
    Color _backgroundCharacters;
};

} // namespace Corvel
